#include "wildlife/spawner.h"

#include <gtest/gtest.h>

#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"
#include "platform/content/template_library.h"
#include "platform/core/event_log.h"
#include "wildlife/insect_world.h"

namespace fm {
namespace {

using testing::ColonyWorld;

// The template belongs to the engine's template library, not to the scene, so insects() finds
// spawned copies and is empty before the first firing.
struct SpawnerWorld {
  ColonyWorld colony;
  Object* insect = nullptr;  // template

  SpawnerWorld() {
    insect = &colony.engine().templates().create("Beetle");
    auto& brain = insect->add_component<Insect_Brain>();
    // Marks the template itself; the copies must come out with this cleared, which the first test
    // checks.
    brain.is_prefab = true;
    brain.is_updating = true;
    insect->add_component<Insect_Behaviour>();
  }

  Spawner& make(glm::vec3 at, int n, bool scatter, float radius = 5.0f) {
    // fire_named looks spawners up by this object name.
    Object& o = colony.scene().create("Spawner");
    o.set_position(at);
    auto& sphere = o.add_component<SphereCollider>();
    sphere.is_trigger = true;
    sphere.radius = radius;
    auto& spawner = o.add_component<Spawner>();
    spawner.prefab = insect;
    spawner.N = n;
    spawner.is_generator = scatter;
    return spawner;
  }

  std::vector<Insect_Brain*> insects() { return colony.scene().find_components<Insect_Brain>(); }
};

TEST(Spawner, ThePlayerComingNearFiresItOnceAndItsInsectsStartLiving) {
  SpawnerWorld world;
  // Held by Ref because the spawner disappears once it has fired, and a plain reference would
  // dangle.
  Ref<Spawner> spawner(&world.make({200, 3, 200}, 3, false));
  world.colony.spawn_ant({200, 0, 204});
  world.colony.frames(3);
  EXPECT_TRUE(spawner) << "an ant walking in does not fire it";
  EXPECT_TRUE(world.insects().empty());

  // Starts 15 m off, outside the 5 m sphere, so that the move to z 203 is a real entry: 3 m across
  // and 3 m down is about 4.2 m from the centre.
  Object& player = testing::make_player(world.colony.scene(), {200, 0, 215});
  world.colony.frames(2);
  player.set_position({200, 0, 203});
  world.colony.frames(2);
  EXPECT_FALSE(spawner) << "gone once fired";
  const auto insects = world.insects();
  ASSERT_EQ(insects.size(), 3u);
  for (Insect_Brain* brain : insects) {
    EXPECT_FALSE(brain->is_prefab);
    // The comparison is exact, so it holds only while the new insects have not moved. The spawner
    // hangs at height 3, yet they stand at 0.
    EXPECT_EQ(brain->object().position(), glm::vec3(200, 0, 200)) << "stacked on its centre, on the ground";
  }
  EXPECT_EQ(event_log(world.colony.scene()).count("insect spawned"), 3);
  // Leaving and coming back would fire a spawner that was still there; the count must stay at
  // three.
  player.set_position({200, 0, 230});
  world.colony.frames(2);
  player.set_position({200, 0, 203});
  world.colony.frames(2);
  EXPECT_EQ(world.insects().size(), 3u);
}

TEST(Spawner, AGeneratorScattersWithinItsSphereSizeOfItsCentre) {
  SpawnerWorld world;
  world.make({300, 0, 300}, 40, true, 5.0f);  // world bounds 10 x 10
  world.colony.frames(1);
  // Firing by name needs no player, and the result is the number of spawners fired.
  EXPECT_EQ(Spawner::fire_named(world.colony.scene(), "Spawner"), 1);
  EXPECT_EQ(Spawner::fire_named(world.colony.scene(), "Spawner"), 0) << "a spawner fires once";
  float widest = 0.0f;
  for (Insect_Brain* brain : world.insects()) {
    const glm::vec3 offset = brain->object().position() - glm::vec3(300, 0, 300);
    // The limit on each axis is the full width of the bounds, 2 × 5 = 10, not the radius.
    EXPECT_LE(std::abs(offset.x), 10.0f);
    EXPECT_LE(std::abs(offset.z), 10.0f);
    widest = std::max({widest, std::abs(offset.x), std::abs(offset.z)});
  }
  EXPECT_EQ(world.insects().size(), 40u);
  // If offsets are spread evenly up to 10 either way, the chance that all 80 of them (40 insects,
  // two axes) stay within 5 is 1 in 2^80, so this does not fail by bad luck.
  EXPECT_GT(widest, 5.0f) << "over the whole area, not only the sphere";
}

struct BadWildlife {
  const char* label;
  const char* text;
  // Looked for as a part of the message, so it may leave out the file name, as the no_carcass case
  // does.
  const char* expected;
};

void PrintTo(const BadWildlife& c, std::ostream* out) { *out << c.label; }

class BadWildlifeContent : public ::testing::TestWithParam<BadWildlife> {};

TEST_P(BadWildlifeContent, IsRefusedAtLoadWithTheFileAndThePlace) {
  testing::TestWorld world;
  const BadWildlife& c = GetParam();
  try {
    ContentLoader::load_scene_text(world.scene(), world.engine().templates(), c.text, "wild.json");
    // Reached only when the load did not throw. FAIL records the failure and returns; an exception
    // of another type is not caught here and fails the test too.
    FAIL() << "loaded";
  } catch (const ContentError& error) {
    EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadWildlifeContent,
    ::testing::Values(
        BadWildlife{
            "no_carry_points",
            R"({"objects": [{"name": "Bug", "components": [{"type": "Insect_Brain"}, {"type": "Carrying_Object"}],
                        "children": [{"name": "Leg", "components": [{"type": "Insect_Body_Part", "insect_main_body": "Bug"}]}]}]})",
            "wild.json: /objects/0/components/0: an insect's Carrying_Object needs at least one carry point"},
        BadWildlife{"no_body_parts",
                    R"({"objects": [{"name": "Bug", "components": [{"type": "Insect_Brain"},
                        {"type": "Carrying_Object", "carryier_transform": ["Bug/P"]}], "children": [{"name": "P"}]}]})",
                    "wild.json: /objects/0/components/0: an insect needs at least one Insect_Body_Part"},
        BadWildlife{"no_carcass", R"({"objects": [{"name": "Bug", "components": [{"type": "Insect_Brain"}]}]})",
                    "/objects/0/components/0: an insect needs a Carrying_Object"},
        BadWildlife{"spawner_without_prefab",
                    R"({"objects": [{"name": "S", "components": [{"type": "SphereCollider"}, {"type": "Spawner"}]}]})",
                    "wild.json: /objects/0/components/1: a spawner needs a prefab to make"}));

}  // namespace
}  // namespace fm
