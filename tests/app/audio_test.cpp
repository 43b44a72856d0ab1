/*
 * Checks when an audio source counts as playing, by stepping a small test world in frames of 0.02
 * s.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/sound_clip.h"
#include "support/test_world.h"

namespace fm {
namespace {

struct AudioWorld : testing::TestWorld {
  AudioSource* source = nullptr;
  AudioWorld() {
    source = &scene().create("Bite").add_component<AudioSource>();
    frames(1);
  }
};

TEST(AudioSource, PlaysUntilItsClipHasEnded) {
  AudioWorld world;
  EXPECT_FALSE(world.source->is_playing());
  world.source->play();
  EXPECT_TRUE(world.source->is_playing());
  // The source is given no clip, so this counts on its default being the one measured here.
  const float seconds = sound_clip("bite")->seconds();
  // A clip of 1.01 s gives 50 - 1 = 49 frames, or 0.98 s, still playing; two more make 1.02 s,
  // past its end.
  world.frames(static_cast<int>(seconds / 0.02f) - 1);
  EXPECT_TRUE(world.source->is_playing());
  world.frames(2);
  EXPECT_FALSE(world.source->is_playing());
}

TEST(AudioSource, LoopsUntilStoppedAndUnknownClipsNeverPlay) {
  AudioWorld world;
  world.source->loop = true;
  world.source->play();
  world.frames(100);
  EXPECT_TRUE(world.source->is_playing());
  world.source->stop();
  EXPECT_FALSE(world.source->is_playing());
  world.source->clip = "no such clip";
  // Looping is still on here, and even so an unknown clip must not count as playing.
  world.source->play();
  EXPECT_FALSE(world.source->is_playing());
}

}  // namespace
}  // namespace fm
