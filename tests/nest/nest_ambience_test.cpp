#include "nest/nest_ambience.h"

#include <gtest/gtest.h>

#include "nest/underground.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "support/test_world.h"

namespace fm {
namespace {

// The two loops of the game scene and an ant that walks from the meadow
// down into the hill and out again.
struct TwoAmbiences : testing::TestWorld {
  Object& ant = scene().create("Ant");
  AudioSource& meadow = scene().create("Meadow").add_component<AudioSource>();
  AudioSource& burrow = scene().create("Burrow").add_component<AudioSource>();
  TwoAmbiences() {
    ant.set_position({480.0f, 113.0f, 40.0f});
    for (auto [source, clip] : {std::pair{&meadow, "meadow"}, {&burrow, "burrow"}}) {
      source->clip = clip;
      source->loop = true;
      source->group = "ambience";
    }
    Nest_Ambience& ambience = scene().create("Ambience switch").add_component<Nest_Ambience>();
    ambience.player = Ref<Object>(&ant);
    ambience.surface = Ref<AudioSource>(&meadow);
    ambience.nest = Ref<AudioSource>(&burrow);
    ambience.fade_seconds = 2.0f;
  }
  void seconds(float s) { frames(static_cast<int>(s / 0.02f)); }
};

TEST(NestAmbience, TheMeadowFadesIntoTheBurrowInsideTheHillAndBack) {
  TwoAmbiences world;
  world.frames(1);
  EXPECT_TRUE(world.meadow.is_playing()) << "the surface's from the first frame";
  EXPECT_FALSE(world.burrow.is_playing());

  world.ant.set_position({480.0f, 105.0f, underground_z - 1.0f});
  world.seconds(1.0f);
  EXPECT_TRUE(world.meadow.is_playing()) << "both heard while they cross";
  EXPECT_TRUE(world.burrow.is_playing());
  world.seconds(1.5f);
  EXPECT_FALSE(world.meadow.is_playing()) << "the meadow faded away";
  EXPECT_TRUE(world.burrow.is_playing());

  world.ant.set_position({480.0f, 113.0f, 40.0f});
  world.seconds(2.5f);
  EXPECT_TRUE(world.meadow.is_playing());
  EXPECT_FALSE(world.burrow.is_playing());
}

}  // namespace
}  // namespace fm
