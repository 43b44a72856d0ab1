#include "platform/render/models/model_library.h"

#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/animation/animator.h"
#include "platform/graphics/model_renderer.h"
#include "platform/render/mesh_data.h"
#include "platform/render/models/shapes.h"
#include "platform/render/models/spider_model.h"

namespace fm {

namespace {

// Content names models by these; the loader refuses others.
constexpr const auto& kind_names = ModelRenderer::model_names;
static_assert(kind_names.size() == static_cast<size_t>(ModelKind::count));

using glm::mat4;
using glm::vec3;
using glm::vec4;
using model_shapes::place;
using model_shapes::Pose;
using model_shapes::read_pose;
using model_shapes::segment;

glm::quat euler(float x, float y, float z) {
  return glm::angleAxis(glm::radians(y), vec3(0, 1, 0)) * glm::angleAxis(glm::radians(x), vec3(1, 0, 0)) *
         glm::angleAxis(glm::radians(z), vec3(0, 0, 1));
}

// Collects parts under a current frame, so that a body part and what hangs
// on it can be moved together.
class Builder {
 public:
  explicit Builder(std::vector<ModelPart>& out) : out_(out) {}
  mat4 frame{1.0f};

  void part(Primitive p, const mat4& local, vec4 color) { out_.push_back({p, frame * local, color}); }
  void ellipsoid(vec3 centre, vec3 radii, vec4 color, glm::quat r = glm::quat(1, 0, 0, 0), bool low = false) {
    part(low ? Primitive::sphere_low : Primitive::sphere, place(centre, radii, r), color);
  }
  void limb(vec3 a, vec3 b, float radius, vec4 color) { part(Primitive::cylinder, segment(a, b, radius), color); }
  void spike(vec3 a, vec3 b, float radius, vec4 color) { part(Primitive::cone, segment(a, b, radius), color); }

 private:
  std::vector<ModelPart>& out_;
};

// Proportions and colours of one body plan; the four castes and the
// beetle differ only in these.
struct BodyPlan {
  vec3 head_radii, thorax_radii, gaster_radii;
  float head_z, thorax_z, gaster_z, height;
  float leg_reach, leg_radius, mandible_length, antenna_length;
  vec4 body, legs;
};

const BodyPlan& plan_of(ModelKind kind) {
  static const BodyPlan worker{{0.105f, 0.09f, 0.11f},
                               {0.065f, 0.07f, 0.15f},
                               {0.14f, 0.12f, 0.2f},
                               0.29f,
                               0.05f,
                               -0.3f,
                               0.2f,
                               0.3f,
                               0.017f,
                               0.09f,
                               0.28f,
                               {0.5f, 0.22f, 0.09f, 1},
                               {0.36f, 0.16f, 0.07f, 1}};
  static const BodyPlan soldier{{0.155f, 0.13f, 0.15f},
                                {0.075f, 0.08f, 0.16f},
                                {0.15f, 0.13f, 0.21f},
                                0.33f,
                                0.04f,
                                -0.32f,
                                0.22f,
                                0.33f,
                                0.02f,
                                0.15f,
                                0.3f,
                                {0.36f, 0.13f, 0.06f, 1},
                                {0.28f, 0.1f, 0.05f, 1}};
  static const BodyPlan queen{{0.12f, 0.1f, 0.12f},
                              {0.1f, 0.1f, 0.2f},
                              {0.22f, 0.19f, 0.36f},
                              0.36f,
                              0.06f,
                              -0.45f,
                              0.26f,
                              0.36f,
                              0.021f,
                              0.1f,
                              0.32f,
                              {0.33f, 0.13f, 0.07f, 1},
                              {0.25f, 0.1f, 0.05f, 1}};
  static const BodyPlan male{{0.075f, 0.07f, 0.08f},
                             {0.08f, 0.085f, 0.17f},
                             {0.11f, 0.1f, 0.22f},
                             0.29f,
                             0.05f,
                             -0.33f,
                             0.22f,
                             0.32f,
                             0.014f,
                             0.04f,
                             0.34f,
                             {0.1f, 0.09f, 0.09f, 1},
                             {0.16f, 0.12f, 0.1f, 1}};
  static const BodyPlan beetle{{0.14f, 0.1f, 0.12f},
                               {0.24f, 0.12f, 0.14f},
                               {0.32f, 0.2f, 0.44f},
                               0.5f,
                               0.3f,
                               -0.12f,
                               0.26f,
                               0.55f,
                               0.035f,
                               0.1f,
                               0.25f,
                               {0.08f, 0.2f, 0.12f, 1},
                               {0.06f, 0.07f, 0.06f, 1}};
  switch (kind) {
    case ModelKind::ant_soldier:
      return soldier;
    case ModelKind::ant_queen:
      return queen;
    case ModelKind::ant_male:
      return male;
    case ModelKind::beetle:
      return beetle;
    default:
      return worker;
  }
}

// Six legs with a tripod gait: front and back on one side step with the
// middle leg of the other. Turning runs the two sides against each other.
void legs(Builder& b, const BodyPlan& plan, const Pose& pose, bool detailed) {
  const float hip_z[3] = {plan.thorax_z + plan.thorax_radii.z * 0.5f, plan.thorax_z,
                          plan.thorax_z - plan.thorax_radii.z * 0.45f};
  const float foot_z[3] = {plan.thorax_z + plan.leg_reach * 0.95f, plan.thorax_z + 0.02f,
                           plan.thorax_z - plan.leg_reach * 0.9f};
  const float stride = plan.leg_reach * 0.35f;
  for (int side = -1; side <= 1; side += 2) {
    const float turn = side < 0 ? pose.turn_right - pose.turn_left : pose.turn_left - pose.turn_right;
    const float drive = glm::clamp(pose.moving + turn, -1.0f, 1.0f);
    for (int i = 0; i < 3; ++i) {
      const int group = (i + (side > 0 ? 1 : 0)) % 2;
      float p = pose.phase + 0.5f * static_cast<float>(group);
      p -= std::floor(p);
      // Stance: the foot slides back under the body; swing: it lifts forward.
      const float along = p < 0.5f ? 0.5f - 2.0f * p : -0.5f + 2.0f * (p - 0.5f);
      const float lift = p < 0.5f ? 0.0f : std::sin((p - 0.5f) * 2.0f * glm::pi<float>());
      const vec3 hip{plan.thorax_radii.x * 0.7f * static_cast<float>(side), plan.height - plan.thorax_radii.y * 0.3f,
                     hip_z[i]};
      vec3 foot{plan.leg_reach * static_cast<float>(side) * (i == 1 ? 1.1f : 1.0f), 0.0f,
                foot_z[i] + along * stride * drive};
      foot.y += lift * 0.06f * std::abs(drive);
      // Dead on its back, the legs stick up from the belly, bent.
      foot = glm::mix(foot, hip + vec3(0.16f * static_cast<float>(side), -0.24f, along * 0.02f), pose.die);
      vec3 knee = glm::mix(hip, foot, 0.38f) + vec3(0.05f * static_cast<float>(side), plan.height * 0.55f, 0.0f);
      knee = glm::mix(knee, hip + vec3(0.17f * static_cast<float>(side), -0.06f, 0.0f), pose.die);
      b.limb(hip, knee, plan.leg_radius, plan.legs);
      b.limb(knee, foot, plan.leg_radius * 0.75f, plan.legs);
      if (detailed) b.ellipsoid(knee, vec3(plan.leg_radius * 1.1f), plan.legs, glm::quat(1, 0, 0, 0), true);
    }
  }
}

void antennae(Builder& b, const BodyPlan& plan, const Pose& pose, vec3 head) {
  for (int side = -1; side <= 1; side += 2) {
    const float s = static_cast<float>(side);
    const float wave = std::sin(pose.age * 2.3f + s) * 0.03f + pose.moving * std::sin(pose.age * 9.0f + s) * 0.02f;
    const vec3 root = head + vec3(s * plan.head_radii.x * 0.45f, plan.head_radii.y * 0.6f, plan.head_radii.z * 0.6f);
    const vec3 elbow = root + vec3(s * 0.05f, 0.1f + wave, 0.05f) * (plan.antenna_length / 0.28f);
    const vec3 tip = elbow + vec3(s * 0.09f, 0.02f - wave, 0.16f + wave) * (plan.antenna_length / 0.28f);
    b.limb(root, elbow, 0.011f, plan.legs);
    b.limb(elbow, tip, 0.009f, plan.legs);
  }
}

// The head with eyes, mandibles and antennae. The mandibles open for
// eating and for blows; `bite` is how wide, 0..1.
void head(Builder& b, const BodyPlan& plan, const Pose& pose, vec3 centre, float bite, bool detailed) {
  b.ellipsoid(centre, plan.head_radii, plan.body);
  if (!detailed) return;
  const vec4 eye{0.03f, 0.03f, 0.03f, 1};
  for (int side = -1; side <= 1; side += 2) {
    const float s = static_cast<float>(side);
    b.ellipsoid(centre + vec3(s * plan.head_radii.x * 0.85f, plan.head_radii.y * 0.25f, plan.head_radii.z * 0.3f),
                vec3(0.028f, 0.03f, 0.035f), eye, glm::quat(1, 0, 0, 0), true);
    const vec3 root =
        centre + vec3(s * plan.head_radii.x * 0.45f, -plan.head_radii.y * 0.35f, plan.head_radii.z * 0.8f);
    const float open = 0.25f + 0.6f * bite;
    const vec3 tip = root + vec3(-s * (0.6f - open) * plan.mandible_length, -0.015f, plan.mandible_length);
    b.spike(root, tip, plan.mandible_length * 0.28f, plan.legs * vec4(0.8f, 0.8f, 0.8f, 1));
  }
  antennae(b, plan, pose, centre);
}

// An ant or the beetle, on the ground at the origin, facing +z.
void insect(Builder& b, ModelKind kind, const Pose& pose, bool detailed) {
  const BodyPlan& plan = plan_of(kind);
  const float pi = glm::pi<float>();
  // The whole body: rolled onto its back when dead, reared up on launch,
  // jolted when hit, lunging in a blow.
  const float blow = pose.attack > 0.01f ? std::sin(std::fmod(pose.attack_time, 0.6f) / 0.6f * pi) * pose.attack : 0.0f;
  const float jolt = pose.hit * std::exp(-pose.hit_time * 4.0f) * std::sin(pose.hit_time * 30.0f);
  mat4 body = glm::translate(mat4(1.0f), vec3(0.0f, plan.height * 2.0f * pose.die + 0.08f * pose.launch, 0.06f * blow));
  body = glm::rotate(body, pi * pose.die, vec3(0, 0, 1));
  body = glm::rotate(body, glm::radians(-25.0f * pose.launch + 12.0f * jolt), vec3(1, 0, 0));
  body = glm::rotate(body, glm::radians(8.0f * (pose.turn_left - pose.turn_right) * std::sin(pose.age * 6.0f)),
                     vec3(0, 1, 0));
  b.frame = body;

  b.ellipsoid({0, plan.height, plan.thorax_z}, plan.thorax_radii, plan.body);
  if (kind == ModelKind::beetle) {
    // Wing cases: two shiny halves over a broad back.
    for (int side = -1; side <= 1; side += 2) {
      b.ellipsoid({0.16f * static_cast<float>(side), plan.height + 0.04f, plan.gaster_z}, {0.17f, 0.17f, 0.44f},
                  plan.body * vec4(1.2f, 1.3f, 1.2f, 1));
    }
  } else {
    b.ellipsoid({0, plan.height + 0.01f, plan.thorax_z - plan.thorax_radii.z - 0.035f}, vec3(0.04f), plan.body,
                glm::quat(1, 0, 0, 0), true);
    // The gaster curls forward under the body for a spray.
    const vec3 waist{0, plan.height + 0.02f, plan.thorax_z - plan.thorax_radii.z - 0.06f};
    const mat4 saved = b.frame;
    b.frame = glm::translate(b.frame, waist);
    b.frame =
        glm::rotate(b.frame, glm::radians(-55.0f * pose.attack0 + 4.0f * std::sin(pose.age * 1.7f)), vec3(1, 0, 0));
    b.ellipsoid({0, 0.04f, -plan.gaster_radii.z * 0.9f}, plan.gaster_radii, plan.body);
    b.frame = saved;
  }
  // The head nods down to eat and chews.
  const vec3 neck{0, plan.height + 0.02f, plan.thorax_z + plan.thorax_radii.z};
  const mat4 saved = b.frame;
  b.frame = glm::translate(b.frame, neck + vec3(0, 0, 0.05f * blow));
  b.frame = glm::rotate(b.frame, glm::radians(28.0f * pose.eat - 10.0f * blow), vec3(1, 0, 0));
  const float chew = pose.eat * (0.5f + 0.5f * std::sin(pose.age * 12.0f));
  head(b, plan, pose, {0, 0.02f, plan.head_z - neck.z}, std::max(chew, blow), detailed);
  b.frame = saved;
  legs(b, plan, pose, detailed);
}

// An ant or the beetle seen from afar: its three body parts in the low
// sphere and each pair of legs as one rod under the thorax, standing still.
// Only lying dead or rearing up show at that size.
void far_insect(Builder& b, ModelKind kind, const Pose& pose) {
  const BodyPlan& plan = plan_of(kind);
  const float pi = glm::pi<float>();
  mat4 body = glm::translate(mat4(1.0f), vec3(0.0f, plan.height * 2.0f * pose.die + 0.08f * pose.launch, 0.0f));
  body = glm::rotate(body, pi * pose.die, vec3(0, 0, 1));
  body = glm::rotate(body, glm::radians(-25.0f * pose.launch), vec3(1, 0, 0));
  b.frame = body;
  const glm::quat level(1, 0, 0, 0);
  b.ellipsoid({0, plan.height, plan.thorax_z}, plan.thorax_radii, plan.body, level, true);
  b.ellipsoid({0, plan.height + 0.06f, plan.thorax_z - plan.thorax_radii.z - 0.06f - plan.gaster_radii.z * 0.9f},
              plan.gaster_radii, plan.body, level, true);
  b.ellipsoid({0, plan.height + 0.04f, plan.head_z}, plan.head_radii, plan.body, level, true);
  const float foot_z[3] = {plan.thorax_z + plan.leg_reach * 0.6f, plan.thorax_z, plan.thorax_z - plan.leg_reach * 0.6f};
  for (float z : foot_z) {
    b.limb({-plan.leg_reach, plan.height * 0.3f, z}, {plan.leg_reach, plan.height * 0.3f, z}, plan.leg_radius,
           plan.legs);
  }
}

// Two pairs of clear wings over the thorax: folded back at rest, beating
// when flying.
void wings(Builder& b, const Pose& pose) {
  const vec4 membrane{0.86f, 0.9f, 1.0f, 0.38f};
  const float beat = pose.fly * std::sin(pose.age * 45.0f) * 55.0f;
  for (int side = -1; side <= 1; side += 2) {
    const float s = static_cast<float>(side);
    for (int pair = 0; pair < 2; ++pair) {
      const float length = pair == 0 ? 0.42f : 0.32f;
      const float spread = glm::mix(8.0f + 10.0f * static_cast<float>(pair), 75.0f, pose.fly);
      mat4 m = glm::rotate(mat4(1.0f), glm::radians(s * (beat + 5.0f)), vec3(0, 0, 1));
      m = glm::rotate(m, glm::radians(180.0f - s * spread), vec3(0, 1, 0));
      m = glm::translate(m, vec3(0, 0, length));
      b.part(Primitive::disc, m * glm::scale(mat4(1.0f), vec3(0.09f, 1.0f, length)), membrane);
    }
  }
}

void wasp(Builder& b, const Pose& pose, bool detailed) {
  const vec4 yellow{0.95f, 0.75f, 0.08f, 1};
  const vec4 black{0.08f, 0.07f, 0.05f, 1};
  const float hover = pose.fly * (0.35f + 0.04f * std::sin(pose.age * 5.0f));
  // Dead it lies on its back: turned over about its length and raised by
  // the height of its back (its folded wings), which then rest on the ground.
  constexpr float back_height = 0.4f;
  b.frame = glm::rotate(glm::translate(mat4(1.0f), vec3(0, hover + back_height * pose.die, 0)),
                        glm::radians(180.0f * pose.die), vec3(0, 0, 1));
  b.ellipsoid({0, 0.3f, 0.05f}, {0.08f, 0.08f, 0.12f}, black);
  b.ellipsoid({0, 0.31f, 0.24f}, {0.085f, 0.08f, 0.07f}, yellow);
  if (detailed) {
    b.ellipsoid({0.07f, 0.33f, 0.26f}, {0.03f, 0.045f, 0.035f}, black, glm::quat(1, 0, 0, 0), true);
    b.ellipsoid({-0.07f, 0.33f, 0.26f}, {0.03f, 0.045f, 0.035f}, black, glm::quat(1, 0, 0, 0), true);
  }
  // A striped abdomen behind a thin waist, sting last.
  const mat4 saved = b.frame;
  b.frame = glm::rotate(glm::translate(b.frame, vec3(0, 0.29f, -0.08f)), glm::radians(-20.0f - 30.0f * pose.attack),
                        vec3(1, 0, 0));
  for (int i = 0; i < 4; ++i) {
    const float r = 0.1f - 0.018f * std::abs(static_cast<float>(i) - 1.2f);
    b.ellipsoid({0, 0, -0.08f - 0.09f * static_cast<float>(i)}, {r, r * 0.9f, 0.07f}, i % 2 ? black : yellow);
  }
  b.spike({0, 0, -0.42f}, {0, -0.01f, -0.5f}, 0.015f, black);
  b.frame = saved;
  for (int side = -1; side <= 1; side += 2) {
    const float s = static_cast<float>(side);
    for (int i = 0; i < 3; ++i) {
      // Walking, the legs step in two alternating sets of three.
      float p = pose.phase + 0.5f * static_cast<float>((i + (side > 0 ? 1 : 0)) % 2);
      p -= std::floor(p);
      const float walk = pose.moving * (1.0f - pose.fly) * (1.0f - pose.die);
      const float along = (p < 0.5f ? 0.5f - 2.0f * p : -0.5f + 2.0f * (p - 0.5f)) * 0.08f * walk;
      const float lift = (p < 0.5f ? 0.0f : std::sin((p - 0.5f) * 2.0f * glm::pi<float>())) * 0.05f * walk;
      const vec3 hip{s * 0.05f, 0.26f, 0.1f - 0.06f * static_cast<float>(i)};
      const vec3 knee = hip + vec3(s * 0.12f, -0.05f + lift, 0.02f + along * 0.5f);
      const vec3 foot = knee + vec3(s * 0.03f, -0.18f + 0.1f * pose.fly, -0.04f + along);
      b.limb(hip, knee, 0.012f, black);
      b.limb(knee, foot, 0.009f, yellow);
    }
  }
  b.frame = glm::translate(b.frame, vec3(0, 0.37f, 0.08f));
  Pose flight = pose;
  flight.fly = std::max(pose.fly, 0.15f);
  wings(b, flight);
}

void larva(Builder& b, const Pose& pose) {
  const vec4 cream{0.95f, 0.92f, 0.8f, 1};
  // A curled grub of shrinking segments, breathing slowly.
  const float breath = 1.0f + 0.03f * std::sin(pose.age * 2.0f);
  for (int i = 0; i < 7; ++i) {
    const float a = glm::radians(-60.0f + 30.0f * static_cast<float>(i));
    const float r = (0.09f - 0.007f * std::abs(static_cast<float>(i) - 2.5f)) * breath;
    b.ellipsoid({0, 0.1f + 0.05f * std::cos(a), 0.16f * std::sin(a)}, vec3(r, r, r * 0.8f), cream,
                glm::angleAxis(a, vec3(1, 0, 0)));
  }
  b.ellipsoid({0, 0.13f, 0.21f}, vec3(0.05f), vec4(0.72f, 0.5f, 0.25f, 1));
}

void build_static(Builder& b, ModelKind kind) {
  switch (kind) {
    case ModelKind::egg:
      b.ellipsoid({0, 0.06f, 0}, {0.055f, 0.055f, 0.085f}, {0.97f, 0.95f, 0.86f, 1});
      break;
    case ModelKind::apple:
      b.ellipsoid({0, 0.45f, 0}, {0.5f, 0.44f, 0.5f}, {0.78f, 0.09f, 0.07f, 1});
      b.limb({0, 0.82f, 0}, {0.03f, 1.0f, 0}, 0.025f, {0.35f, 0.22f, 0.1f, 1});
      b.part(Primitive::disc, place({0.1f, 0.93f, 0}, {0.12f, 1, 0.06f}, euler(0, 30, 25)), {0.2f, 0.55f, 0.15f, 1});
      break;
    case ModelKind::berry:
      b.ellipsoid({0, 0.16f, 0}, vec3(0.16f), {0.42f, 0.04f, 0.18f, 1});
      b.part(Primitive::disc, place({0, 0.315f, 0}, {0.07f, 1, 0.07f}), {0.2f, 0.5f, 0.15f, 1});
      break;
    case ModelKind::food_piece:
      b.part(Primitive::box, place({0, 0.06f, 0}, {0.14f, 0.1f, 0.12f}, euler(8, 25, 5)), {0.85f, 0.25f, 0.18f, 1});
      b.part(Primitive::box, place({0, 0.115f, 0}, {0.13f, 0.02f, 0.11f}, euler(8, 25, 5)), {0.96f, 0.9f, 0.7f, 1});
      break;
    case ModelKind::dirt_piece:
      b.ellipsoid({0, 0.08f, 0}, {0.1f, 0.08f, 0.09f}, {0.4f, 0.28f, 0.17f, 1}, glm::quat(1, 0, 0, 0), true);
      b.ellipsoid({0.06f, 0.06f, 0.04f}, {0.07f, 0.06f, 0.06f}, {0.36f, 0.25f, 0.15f, 1}, glm::quat(1, 0, 0, 0), true);
      b.ellipsoid({-0.05f, 0.05f, -0.04f}, {0.06f, 0.05f, 0.06f}, {0.45f, 0.32f, 0.2f, 1}, glm::quat(1, 0, 0, 0), true);
      break;
    case ModelKind::pheromone_marker:
      b.ellipsoid({0, 0.12f, 0}, vec3(0.12f), {0.45f, 1.0f, 0.35f, 0.45f}, glm::quat(1, 0, 0, 0), true);
      b.part(Primitive::disc, place({0, 0.01f, 0}, {0.3f, 1, 0.3f}), {0.45f, 1.0f, 0.35f, 0.25f});
      break;
    case ModelKind::tunnel:
      b.part(Primitive::tunnel, mat4(1.0f), {0.45f, 0.31f, 0.19f, 1});
      b.part(Primitive::box, place({0, -0.01f, 0}, {1.9f, 0.02f, 1.0f}), {0.33f, 0.22f, 0.13f, 1});
      break;
    case ModelKind::chamber:
      b.part(Primitive::chamber, mat4(1.0f), {0.47f, 0.33f, 0.2f, 1});
      b.part(Primitive::disc, place({0, 0.01f, 0}, {0.98f, 1, 0.98f}), {0.33f, 0.22f, 0.13f, 1});
      break;
    case ModelKind::ground:
      b.part(Primitive::box, place({0, -0.5f, 0}, {1, 1, 1}), {0.33f, 0.5f, 0.2f, 1});
      break;
    case ModelKind::tree:
      b.limb({0, 0, 0}, {0, 2.2f, 0}, 0.16f, {0.38f, 0.26f, 0.15f, 1});
      b.part(Primitive::cone, place({0, 1.4f, 0}, {1.1f, 2.0f, 1.1f}), {0.16f, 0.42f, 0.16f, 1});
      b.part(Primitive::cone, place({0, 2.4f, 0}, {0.8f, 1.6f, 0.8f}), {0.18f, 0.47f, 0.18f, 1});
      break;
    case ModelKind::sphere:
      b.ellipsoid({0, 0, 0}, vec3(0.5f), vec4(0.8f, 0.8f, 0.8f, 1));
      break;
    case ModelKind::box:
    default:
      b.part(Primitive::box, mat4(1.0f), {0.8f, 0.8f, 0.8f, 1});
      break;
  }
}

}  // namespace

std::optional<ModelKind> model_kind_from_name(std::string_view name) {
  for (size_t i = 0; i < kind_names.size(); ++i) {
    if (kind_names[i] == name) return static_cast<ModelKind>(i);
  }
  return std::nullopt;
}

ModelBounds model_bounds(ModelKind kind) {
  switch (kind) {
    case ModelKind::ant_worker:
    case ModelKind::ant_male:
      return {{0, 0.2f, 0}, 0.75f};
    case ModelKind::ant_soldier:
      return {{0, 0.2f, 0}, 0.8f};
    case ModelKind::ant_queen:
      return {{0, 0.25f, -0.1f}, 0.95f};
    case ModelKind::beetle:
      return {{0, 0.3f, 0}, 1.0f};
    case ModelKind::wasp:
      return {{0, 0.45f, 0}, 0.9f};
    case ModelKind::spider:
      return {{0, 0.2f, -0.05f}, 0.85f};
    case ModelKind::wings:
      return {{0, 0, -0.2f}, 0.8f};
    case ModelKind::egg:
      return {{0, 0.06f, 0}, 0.1f};
    case ModelKind::larva:
      return {{0, 0.1f, 0}, 0.3f};
    case ModelKind::apple:
      return {{0, 0.5f, 0}, 0.75f};
    case ModelKind::berry:
      return {{0, 0.16f, 0}, 0.25f};
    case ModelKind::food_piece:
    case ModelKind::dirt_piece:
      return {{0, 0.07f, 0}, 0.18f};
    case ModelKind::pheromone_marker:
      return {{0, 0.1f, 0}, 0.35f};
    case ModelKind::tunnel:
      return {{0, 0.5f, 0}, 1.25f};
    case ModelKind::chamber:
      return {{0, 0.5f, 0}, 1.2f};
    case ModelKind::ground:
      return {{0, -0.5f, 0}, 0.87f};
    case ModelKind::tree:
      return {{0, 2.0f, 0}, 2.4f};
    default:
      return {{0, 0, 0}, 0.87f};
  }
}

bool is_posed(ModelKind kind) {
  switch (kind) {
    case ModelKind::ant_worker:
    case ModelKind::ant_soldier:
    case ModelKind::ant_queen:
    case ModelKind::ant_male:
    case ModelKind::wings:
    case ModelKind::larva:
    case ModelKind::beetle:
    case ModelKind::wasp:
    case ModelKind::spider:
      return true;
    default:
      return false;
  }
}

bool has_far_model(ModelKind kind) {
  switch (kind) {
    case ModelKind::ant_worker:
    case ModelKind::ant_soldier:
    case ModelKind::ant_queen:
    case ModelKind::ant_male:
    case ModelKind::beetle:
      return true;
    default:
      return false;
  }
}

void build_far_model(ModelKind kind, const Animator* animator, std::vector<ModelPart>& out) {
  if (!has_far_model(kind)) {
    build_model(kind, animator, false, out);
    return;
  }
  Builder b(out);
  far_insect(b, kind, read_pose(animator));
}

void build_model(ModelKind kind, const Animator* animator, bool detailed, std::vector<ModelPart>& out) {
  Builder b(out);
  const Pose pose = read_pose(animator);
  switch (kind) {
    case ModelKind::ant_worker:
    case ModelKind::ant_soldier:
    case ModelKind::ant_queen:
    case ModelKind::ant_male:
    case ModelKind::beetle:
      insect(b, kind, pose, detailed);
      break;
    case ModelKind::wings:
      wings(b, pose);
      break;
    case ModelKind::wasp:
      wasp(b, pose, detailed);
      break;
    case ModelKind::spider:
      build_spider(animator, detailed, out);
      break;
    case ModelKind::larva:
      larva(b, pose);
      break;
    default:
      build_static(b, kind);
      break;
  }
}

MeshData primitive_mesh(Primitive p) {
  switch (p) {
    case Primitive::sphere:
      return shapes::sphere(10, 14);
    case Primitive::sphere_low:
      return shapes::sphere(5, 8);
    case Primitive::cylinder:
      return shapes::cylinder(8);
    case Primitive::cone:
      return shapes::cone(10);
    case Primitive::box:
      return shapes::box();
    case Primitive::disc:
      return shapes::disc(16);
    case Primitive::tunnel:
      return shapes::tunnel(16);
    case Primitive::chamber:
      return shapes::chamber(20);
    case Primitive::count:
      break;
  }
  return {};
}

}  // namespace fm
