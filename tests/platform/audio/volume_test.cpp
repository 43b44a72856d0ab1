#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/play_sound.h"
#include "platform/audio/volumes.h"
#include "platform/core/engine.h"
#include "platform/ui/slider.h"
#include "presentation/volume_settings.h"
#include "support/test_world.h"

namespace fm {
namespace {

float peak_of(AudioMixer& mixer) {
  std::vector<float> buffer(SoundClip::sample_rate / 10);
  mixer.mix(buffer.data(), buffer.size());
  float peak = 0.0f;
  for (float s : buffer) peak = std::max(peak, std::abs(s));
  return peak;
}

// The same clip mixed under different volumes, measured on the buffer the
// sound device would get.
TEST(Volumes, ScaleWhatTheMixerGivesTheDevice) {
  struct Case {
    Volumes volumes;
    Volumes::Group group;
    float expected;  // against full volume
  };
  float full = 0.0f;
  for (const Case& c : {Case{{1.0f, 1.0f, 1.0f}, Volumes::Group::effects, 1.0f},
                        Case{{0.5f, 1.0f, 1.0f}, Volumes::Group::effects, 0.5f},
                        Case{{1.0f, 0.25f, 1.0f}, Volumes::Group::effects, 0.25f},
                        Case{{1.0f, 0.0f, 1.0f}, Volumes::Group::ambience, 1.0f},
                        Case{{0.5f, 1.0f, 0.5f}, Volumes::Group::ambience, 0.25f},
                        Case{{0.0f, 1.0f, 1.0f}, Volumes::Group::ambience, 0.0f}}) {
    AudioMixer mixer;
    mixer.set_volumes(c.volumes);
    mixer.start(sound_clip("chime"), 0.8f, false, c.group);
    const float peak = peak_of(mixer);
    if (full == 0.0f) full = peak;
    ASSERT_GT(full, 0.05f);
    EXPECT_NEAR(peak / full, c.expected, 1e-4f);
  }
}

TEST(Volumes, TheSettingsSlidersPlayAtOnceAndAreKeptForTheNextStart) {
  testing::TempFolder data;
  EngineSettings settings;
  settings.content_dir = testing::fixture_content();
  settings.data_dir = data.path();
  settings.log_to_file = false;
  settings.language = "zh";
  {
    Engine engine(settings);
    Scene& scene = engine.scene();
    Object& screen = scene.create("Settings");
    VolumeSettings& volume = screen.add_component<VolumeSettings>();
    Slider& master = scene.create("Master", &screen).add_component<Slider>();
    Slider& ambience = scene.create("Ambience", &screen).add_component<Slider>();
    volume.master = Ref<Slider>(&master);
    volume.ambience = Ref<Slider>(&ambience);
    engine.frame();
    EXPECT_FLOAT_EQ(master.value, 1.0f);  // nothing stored yet: the defaults
    EXPECT_FLOAT_EQ(ambience.value, Volumes{}.ambience);
    const int voice = play_sound(scene, "meadow", 1.0f, true, Volumes::Group::ambience);
    ASSERT_NE(voice, 0);
    AudioMixer& mixer = scene.system<AudioMixer>();
    const float before = peak_of(mixer);
    master.set_value(0.5f);
    EXPECT_NEAR(peak_of(mixer) / before, 0.5f, 0.15f) << "the looping ambience follows the slider at once";
    EXPECT_FLOAT_EQ(mixer.volumes().master, 0.5f);
  }
  Engine again(settings);
  const Volumes kept = Volumes::read(again.preferences());
  EXPECT_FLOAT_EQ(kept.master, 0.5f);
  EXPECT_FLOAT_EQ(kept.effects, 1.0f);
}

TEST(Volumes, EveryClipTheGameNamesIsMadeAndAmbienceLoopsWithoutAJump) {
  for (std::string_view name : sound_clip_names) {
    const auto clip = sound_clip(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->seconds(), 0.03f) << name;
    EXPECT_LE(*std::max_element(clip->samples.begin(), clip->samples.end()), 1.0f) << name;
  }
  for (const char* loop : {"meadow", "burrow"}) {
    const auto& s = sound_clip(loop)->samples;
    float largest_step = 0.0f;
    for (size_t i = 1; i < s.size(); ++i) largest_step = std::max(largest_step, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largest_step * 1.5f) << loop << ": the end meets the start";
  }
}

}  // namespace
}  // namespace fm
