// Far away an ant is drawn in a few low parts whose legs stand still, so
// that a crowd in the distance costs little; near by it walks in full.
#include <gtest/gtest.h>

#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/models/model_library.h"
#include "support/test_world.h"

namespace fm {
namespace {

struct Walker {
  Walker() {
    Object& ant = world.scene().create("Ant");
    animator = &ant.add_component<Animator>();
    animator->set_bool("walk", true);
  }
  std::vector<ModelPart> far() const {
    std::vector<ModelPart> parts;
    build_far_model(ModelKind::ant_worker, animator, parts);
    return parts;
  }
  std::vector<ModelPart> near() const {
    std::vector<ModelPart> parts;
    build_model(ModelKind::ant_worker, animator, false, parts);
    return parts;
  }
  testing::TestWorld world;
  Animator* animator = nullptr;
};

bool same_parts(const std::vector<ModelPart>& a, const std::vector<ModelPart>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].primitive != b[i].primitive || a[i].transform != b[i].transform) return false;
  return true;
}

TEST(FarModel, HasFewerPartsAndNoFullSpheres) {
  Walker walker;
  const auto far = walker.far();
  EXPECT_LT(far.size() * 2, walker.near().size());
  for (const ModelPart& part : far) EXPECT_NE(part.primitive, Primitive::sphere);
}

TEST(FarModel, LegsStandStillWhileTheNearModelWalks) {
  Walker walker;
  const auto far_before = walker.far();
  const auto near_before = walker.near();
  walker.world.frames(20);
  EXPECT_TRUE(same_parts(far_before, walker.far()));
  EXPECT_FALSE(same_parts(near_before, walker.near()));
}

TEST(FarModel, OtherModelsKeepTheirOneForm) {
  std::vector<ModelPart> far, plain;
  build_far_model(ModelKind::apple, nullptr, far);
  build_model(ModelKind::apple, nullptr, false, plain);
  EXPECT_TRUE(same_parts(far, plain));
  EXPECT_FALSE(has_far_model(ModelKind::larva));
}

}  // namespace
}  // namespace fm
