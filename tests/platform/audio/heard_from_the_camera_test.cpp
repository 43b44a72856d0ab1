#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/play_sound.h"
#include "platform/core/object.h"
#include "support/test_world.h"

namespace fm {
namespace {

// The loudest sample of the next tenth of a second the device would get.
float peak_of(AudioMixer& mixer) {
  std::vector<float> buffer(SoundClip::sample_rate / 10);
  mixer.mix(buffer.data(), buffer.size());
  float peak = 0.0f;
  for (float s : buffer) peak = std::max(peak, std::abs(s));
  return peak;
}

// A camera with a listener, and a source ahead of it and below, as the
// camera behind the player's ant looks down at what the ant does.
struct Hearing : testing::TestWorld {
  Object& camera = scene().create("Camera");
  Object& thing = scene().create("Thing");
  AudioSource& source = thing.add_component<AudioSource>();
  Hearing() {
    camera.add_component<AudioListener>();
    camera.set_position({10.0f, 4.0f, 10.0f});
    source.clip = "chime";
    source.positional = true;
  }
  float peak_at(float metres) {
    thing.set_position(camera.position() + glm::vec3(0.0f, -0.5f, 1.0f) * (metres / std::sqrt(1.25f)));
    frames(1);
    source.play();
    const float peak = source.is_playing() ? peak_of(scene().system<AudioMixer>()) : 0.0f;
    source.stop();
    return peak;
  }
};

TEST(HeardFromTheCamera, ASoundFadesWithDistanceAndBeyondHearingNeverStarts) {
  Hearing world;
  const float near = world.peak_at(1.0f);
  ASSERT_GT(near, 0.05f);
  EXPECT_NEAR(world.peak_at(AudioMixer::full_volume_distance * 0.9f) / near, 1.0f, 1e-4f)
      << "as loud as asked near the camera";
  const float ten = world.peak_at(10.0f), twenty = world.peak_at(20.0f), thirty_five = world.peak_at(35.0f);
  EXPECT_LT(ten, near * 0.7f);
  EXPECT_LT(twenty, ten * 0.7f);
  EXPECT_LT(thirty_five, twenty * 0.7f);
  EXPECT_GT(thirty_five, 0.0f);
  const int started = world.scene().system<AudioMixer>().started().at("chime");
  EXPECT_EQ(world.peak_at(AudioMixer::audible_distance + 1.0f), 0.0f);
  EXPECT_EQ(world.scene().system<AudioMixer>().started().at("chime"), started)
      << "a sound out of hearing is not counted";
}

TEST(HeardFromTheCamera, ACrowdOfOneClipIsHeardAsItsNearestFew) {
  testing::TestWorld world;
  Object& camera = world.scene().create("Camera");
  camera.add_component<AudioListener>();
  world.frames(1);
  Scene& scene = world.scene();
  const glm::vec3 at = camera.position();
  // Ants digging all round at 20 m: only a few are heard at once.
  int started = 0;
  for (int i = 0; i < 3 * AudioMixer::voices_per_clip; ++i)
    started += play_sound_at(scene, "dig", at + glm::vec3(20.0f, 0.0f, static_cast<float>(i) * 0.1f)) != 0 ? 1 : 0;
  EXPECT_EQ(started, AudioMixer::voices_per_clip);
  AudioMixer& mixer = scene.system<AudioMixer>();
  EXPECT_EQ(mixer.started().at("dig"), AudioMixer::voices_per_clip);
  // One next to the camera is heard all the same, in the faintest's place;
  // one farther off than all of them is not.
  const int beside = play_sound_at(scene, "dig", at + glm::vec3(1.0f, 0.0f, 0.0f));
  EXPECT_TRUE(mixer.is_playing(beside));
  EXPECT_EQ(play_sound_at(scene, "dig", at + glm::vec3(30.0f, 0.0f, 0.0f)), 0);
  // Other clips have their own voices.
  EXPECT_NE(play_sound_at(scene, "step", at + glm::vec3(20.0f, 0.0f, 0.0f)), 0);
}

TEST(HeardFromTheCamera, AFadedVoiceEndsOnceSilentAndAFadeInRisesToItsVolume) {
  testing::TestWorld world;
  AudioSource& hum = world.scene().create("Hum").add_component<AudioSource>();
  hum.clip = "burrow";
  hum.loop = true;
  hum.group = "ambience";
  world.frames(1);
  AudioMixer& mixer = world.scene().system<AudioMixer>();
  hum.play();
  const float full = peak_of(mixer);
  hum.play_fading_in(1.0f);
  EXPECT_LT(peak_of(mixer), full * 0.2f) << "a fade-in starts near silence";
  world.frames(60);
  EXPECT_NEAR(peak_of(mixer) / full, 1.0f, 0.35f);
  hum.fade_to(0.0f, 1.0f);
  world.frames(25);
  EXPECT_TRUE(hum.is_playing()) << "half way down";
  world.frames(30);
  EXPECT_FALSE(hum.is_playing());
}

}  // namespace
}  // namespace fm
