#include <gtest/gtest.h>

#include <cmath>

#include "colony/colony_world.h"
#include "platform/graphics/model_renderer.h"
#include "platform/navigation/nest_fixture.h"

namespace fm {
namespace {

using testing::ColonyWorld;
using testing::NestFixture;

float degrees_between(glm::vec3 a, glm::vec3 b) {
  return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

// A surface ant walking over the hills round the nest, on screen or off:
// the way it faces, how it leans, and how it follows a new destination.
class SurfaceWalk : public ::testing::TestWithParam<bool> {
 protected:
  SurfaceWalk() {
    colony.colony->nest_entrance->set_position(NestFixture::mouth);
    colony.frames(1);  // the terrain is made
  }

  Ant_Brain& spawn(glm::vec3 at) {
    Ant_Brain& ant = colony.spawn_ant({at.x, nest.terrain().height_at(at), at.z});
    Object& body = colony.scene().create("Body", &ant.object());
    renderer = &body.add_component<ModelRenderer>();
    colony.frames(2);
    ant.ant_core->renderer = renderer;  // the core is made with the ant
    return ant;
  }

  // Walks `ant` to `destination`, checking each frame once the ant has had
  // two seconds to turn. True if it arrived within a minute.
  bool walk(Ant_Brain& ant, glm::vec3 destination) {
    ant.stop();
    ant.go_to(destination, 1.0f);
    const double settled = colony.scene().clock().time_precise() + 2.0;
    glm::vec3 last = ant.object().position();
    return colony.run_until(
        [&] {
          if (on_screen()) renderer->mark_drawn(colony.scene().clock().drawn_frame_count());
          Object& o = ant.object();
          const glm::vec3 step = flat(o.position() - last);
          last = o.position();
          if (colony.scene().clock().time_precise() < settled || glm::length(step) < 1e-3f) {
            return ant.destiantion_list.empty();
          }
          worst_facing = std::max(worst_facing, degrees_between(flat(o.forward()), step));
          const glm::vec3 ground = ant.ant_core->GetTerrainNormal();
          steepest_ground = std::max(steepest_ground, degrees_between(ground, vec_up));
          worst_lean = std::max(worst_lean, degrees_between(o.up(), on_screen() ? ground : vec_up));
          steepest_lean = std::max(steepest_lean, degrees_between(o.up(), vec_up));
          return ant.destiantion_list.empty();
        },
        60.0f);
  }

  bool on_screen() const { return GetParam(); }

  ColonyWorld colony{0.05f, 1, false};
  NestFixture nest{colony.scene()};
  ModelRenderer* renderer = nullptr;
  float worst_facing = 0.0f;     // between where the ant faces and where it steps
  float worst_lean = 0.0f;       // between its up and the ground's (world up off screen)
  float steepest_ground = 0.0f;  // of the ground it crossed
  float steepest_lean = 0.0f;
};

TEST_P(SurfaceWalk, TheAntFacesWhereItWalksLeansWithTheGroundAndTurnsToEachNewDestination) {
  Ant_Brain& ant = spawn({4.0f, 0.0f, 66.0f});
  const glm::vec3 first{36.0f, 0.0f, 40.0f};
  const glm::vec3 second{6.0f, 0.0f, 44.0f};  // a sharp turn back to the west
  ASSERT_TRUE(walk(ant, first));
  EXPECT_LT(glm::length(flat(ant.object().position() - first)), 4.5f);
  ASSERT_TRUE(walk(ant, second));
  EXPECT_LT(glm::length(flat(ant.object().position() - second)), 4.5f);
  EXPECT_GT(steepest_ground, 4.0f) << "the way crosses slopes";
  EXPECT_LT(worst_facing, 2.0f);
  // On screen the turn onto the ground lags a step behind it.
  EXPECT_LT(worst_lean, on_screen() ? 8.0f : 0.1f);
  if (on_screen()) {
    EXPECT_GT(steepest_lean, 0.8f * steepest_ground);
  }
}

INSTANTIATE_TEST_SUITE_P(Colony, SurfaceWalk, ::testing::Values(false, true),
                         [](const auto& on_screen) { return on_screen.param ? "OnScreen" : "OffScreen"; });

}  // namespace
}  // namespace fm
