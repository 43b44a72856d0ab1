#include "platform/render/models/spider_model.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/render/models/shapes.h"

namespace fm {

namespace {

using glm::mat4;
using glm::vec3;
using glm::vec4;

using model_shapes::place;
using model_shapes::Pose;
using model_shapes::read_pose;
using model_shapes::segment;

const vec4 body_brown{0.3f, 0.22f, 0.15f, 1};
const vec4 dark_brown{0.17f, 0.12f, 0.08f, 1};
const vec4 stripe{0.52f, 0.42f, 0.3f, 1};
const vec4 eye_black{0.02f, 0.02f, 0.02f, 1};

void legs(std::vector<ModelPart>& out, const mat4& frame, const Pose& pose) {
  const float height = 0.22f;
  for (int side = -1; side <= 1; side += 2) {
    const float s = static_cast<float>(side);
    for (int i = 0; i < 4; ++i) {
      // Legs fan out from the head-body: the first pair reaches forward,
      // the last one back.
      const float angle = glm::radians(55.0f - 36.0f * static_cast<float>(i));
      const float reach = i == 0 || i == 3 ? 0.7f : 0.6f;
      const int group = (i + (side > 0 ? 1 : 0)) % 2;
      float p = pose.phase + 0.5f * static_cast<float>(group);
      p -= std::floor(p);
      const float along = (p < 0.5f ? 0.5f - 2.0f * p : -0.5f + 2.0f * (p - 0.5f)) * 0.12f * pose.moving;
      const float lift = p < 0.5f ? 0.0f : std::sin((p - 0.5f) * 2.0f * glm::pi<float>()) * 0.07f * pose.moving;
      const vec3 hip{s * 0.08f, height, 0.12f - 0.05f * static_cast<float>(i)};
      vec3 foot{s * std::cos(angle) * reach, lift, hip.z + std::sin(angle) * reach + along};
      vec3 knee = glm::mix(hip, foot, 0.4f) + vec3(0, 0.22f, 0);
      if (i == 0) {  // the front pair rears up for a blow
        foot = glm::mix(foot, hip + vec3(s * 0.2f, 0.35f, 0.3f), pose.attack);
        knee = glm::mix(knee, hip + vec3(s * 0.18f, 0.4f, 0.12f), pose.attack);
      }
      // Dead, the legs curl in under the body.
      foot = glm::mix(foot, hip + vec3(s * 0.1f, 0.05f, 0.0f), pose.die);
      knee = glm::mix(knee, hip + vec3(s * 0.2f, 0.2f, 0.0f), pose.die);
      out.push_back({Primitive::cylinder, frame * segment(hip, knee, 0.024f), dark_brown});
      out.push_back({Primitive::cylinder, frame * segment(knee, foot, 0.018f), body_brown});
    }
  }
}

}  // namespace

void build_spider(const Animator* animator, bool detailed, std::vector<ModelPart>& out) {
  Pose pose = read_pose(animator);
  // Either blow rears the spider up.
  pose.attack = std::max(pose.attack, pose.attack0);
  const float bob = 0.01f * std::sin(pose.age * 3.0f) + 0.05f * pose.attack;
  const mat4 frame = glm::translate(mat4(1.0f), vec3(0, bob - 0.1f * pose.die, 0));
  const float height = 0.22f;
  out.push_back({Primitive::sphere, frame * place({0, height + 0.03f, -0.3f}, {0.2f, 0.17f, 0.26f}), body_brown});
  out.push_back({Primitive::sphere, frame * place({0, height + 0.1f, -0.3f}, {0.07f, 0.06f, 0.2f}), stripe});
  out.push_back({Primitive::sphere, frame * place({0, height, 0.07f}, {0.13f, 0.1f, 0.16f}), dark_brown});
  if (detailed) {
    for (int i = 0; i < 4; ++i) {
      const float x = -0.045f + 0.03f * static_cast<float>(i);
      const float big = i == 1 || i == 2 ? 0.022f : 0.014f;
      out.push_back({Primitive::sphere_low, frame * place({x, height + 0.07f, 0.2f}, vec3(big)), eye_black});
      out.push_back({Primitive::sphere_low, frame * place({x * 1.4f, height + 0.1f, 0.15f}, vec3(0.012f)), eye_black});
    }
    for (int side = -1; side <= 1; side += 2) {
      const float s = static_cast<float>(side);
      const vec3 root{s * 0.035f, height - 0.03f, 0.21f};
      out.push_back({Primitive::cone,
                     frame * segment(root, root + vec3(-s * 0.01f, -0.08f, 0.03f + 0.03f * pose.attack), 0.02f),
                     eye_black});
    }
  }
  legs(out, frame, pose);
}

}  // namespace fm
