#include "platform/camera/camera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/window/screen.h"
#include "support/test_world.h"

namespace fm {
namespace {

struct CameraWorld : testing::TestWorld {
  Camera* camera = nullptr;
  CameraWorld() {
    scene().system<Screen>().set_size({800, 600});
    Object& eye = scene().create("Camera");
    eye.set_position({3, 4, -5});
    eye.set_euler_angles({20, -15, 0});
    camera = &eye.add_component<Camera>();
    camera->field_of_view = 50;
  }
};

TEST(Camera, ProjectionAndScreenRayAgree) {
  CameraWorld world;
  const Camera& camera = *world.camera;
  const glm::vec3 points[] = {{0, 0, 0}, {5, 1, 8}, {-2, 3, 2}, {3.5f, 4, 10}};
  for (const glm::vec3& p : points) {
    const glm::vec3 screen = camera.world_to_screen(p);
    const Ray ray = camera.screen_point_to_ray(glm::vec2(screen));
    // The ray through the projected point passes through the point.
    const glm::vec3 to_point = p - ray.origin;
    const float along = glm::dot(to_point, ray.direction);
    EXPECT_GT(along, 0.0f);
    EXPECT_LT(glm::length(ray.point_at(along) - p), 1e-3f * glm::length(to_point)) << p.x << "," << p.y << "," << p.z;
    EXPECT_NEAR(screen.z, glm::dot(p - camera.object().position(), camera.object().forward()), 1e-3f);
  }
}

TEST(Camera, ScreenCentreLooksAlongForwardAndYGoesUp) {
  CameraWorld world;
  const Camera& camera = *world.camera;
  const Ray centre = camera.screen_point_to_ray({400, 300});
  EXPECT_GT(glm::dot(centre.direction, camera.object().forward()), 0.9999f);
  const glm::vec3 ahead = camera.object().position() + camera.object().forward() * 10.0f;
  const glm::vec3 above = camera.world_to_screen(ahead + camera.object().up());
  const glm::vec3 right = camera.world_to_screen(ahead + camera.object().right());
  EXPECT_GT(above.y, 300.0f);
  EXPECT_NEAR(above.x, 400.0f, 0.01f);
  EXPECT_GT(right.x, 400.0f);
  // Behind the camera the distance is negative.
  EXPECT_LT(camera.world_to_screen(camera.object().position() - camera.object().forward()).z, 0.0f);
}

}  // namespace
}  // namespace fm
