#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/sound_clip.h"
#include "platform/audio/volumes.h"
#include "platform/core/scene_system.h"

namespace fm {

// Mixes the playing clips into SDL's audio device. Without a device (no
// sound card, tests, --headless) it keeps time by the game's frames, so
// is_playing answers alike either way.
class AudioMixer : public SceneSystem {
 public:
  // Whether mixers may open the sound device; the window turns it on.
  static void allow_device(bool allowed);

  AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;
  ~AudioMixer() override;

  // A voice id. `volume` is the source's own, under its group's and the
  // master volume.
  int start(std::shared_ptr<const SoundClip> clip, float volume, bool loop,
            Volumes::Group group = Volumes::Group::effects);
  void stop(int voice);
  bool is_playing(int voice) const;
  bool has_device() const { return device_ != 0; }
  // The player's volumes, for the voices playing and those to come.
  void set_volumes(const Volumes& volumes);
  Volumes volumes() const;
  // Fills `out` with the next `count` samples of every voice, as the sound
  // device asks for them (and a test can).
  void mix(float* out, size_t count);

  void after_tick(float frame_time) override;

 private:
  struct Voice {
    int id;
    std::shared_ptr<const SoundClip> clip;
    size_t position = 0;
    float volume = 1.0f;
    bool loop = false;
    Volumes::Group group = Volumes::Group::effects;
  };
  static void callback(void* self, uint8_t* stream, int bytes);
  void advance(size_t samples);

  mutable std::mutex guard_;
  std::vector<Voice> voices_;
  int next_voice_ = 1;
  Volumes volumes_;
  uint32_t device_ = 0;
};

}  // namespace fm
