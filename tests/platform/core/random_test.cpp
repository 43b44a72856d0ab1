#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/scene.h"
#include "support/test_world.h"

namespace fm {
namespace {

TEST(Random, SameSeedSameNumbers) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const float x = a.range(-5.0f, 5.0f);
    EXPECT_EQ(x, b.range(-5.0f, 5.0f));
    differs |= x != c.range(-5.0f, 5.0f);
  }
  EXPECT_TRUE(differs);
}

TEST(Random, FloatRangesIncludeBothEndsIntRangesExcludeTheUpper) {
  Random random(7);
  std::set<int> seen;
  float low = 1.0f, high = 0.0f;
  for (int i = 0; i < 20000; ++i) {
    const int n = random.range(0, 3);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 3);
    seen.insert(n);
    const float x = random.range(0.0f, 1.0f);
    ASSERT_GE(x, 0.0f);
    ASSERT_LE(x, 1.0f);
    low = std::min(low, x);
    high = std::max(high, x);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  EXPECT_LT(low, 0.001f);
  EXPECT_GT(high, 0.999f);
  EXPECT_EQ(random.range(2.5f, 2.5f), 2.5f);
  EXPECT_EQ(random.range(5, 5), 5);
  EXPECT_EQ(random.range(5, 2), 5);
}

// A world of wanderers: the same seed gives the same world after many frames.
struct Wanderer : Component {
  void tick() override {
    object().translate({scene().random().range(-1.0f, 1.0f), 0.0f, scene().random().range(-1.0f, 1.0f)});
    if (scene().random().range(0, 50) == 0) scene().create("Offspring").add_component<Wanderer>();
  }
};

size_t world_hash(uint64_t seed) {
  testing::TestWorld world(0.02f, seed);
  for (int i = 0; i < 10; ++i) world.scene().create("Wanderer").add_component<Wanderer>();
  world.frames(300);
  size_t hash = world.scene().object_count();
  world.scene().for_each_object([&hash](const Object& o) {
    const glm::vec3 p = o.position();
    hash = hash * 31 + std::hash<float>{}(p.x) * 7 + std::hash<float>{}(p.z);
  });
  return hash;
}

TEST(Random, SameSeedGivesTheSameRun) {
  EXPECT_EQ(world_hash(11), world_hash(11));
  EXPECT_NE(world_hash(11), world_hash(12));
}

}  // namespace
}  // namespace fm
