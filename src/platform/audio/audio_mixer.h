#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/sound_clip.h"
#include "platform/audio/volumes.h"
#include "platform/core/scene_system.h"

namespace fm {

// Mixes the playing clips into SDL's audio device. Without a device (no
// sound card, tests, --headless) it keeps time by the game's frames, so
// is_playing answers alike either way and the voices are counted alike.
//
// A voice started at a place in the world is heard from the listener (the
// camera, see AudioListener): as loud as asked near it, fainter farther
// off, and not at all beyond `audible_distance`, where it never starts. A
// colony of a thousand ants is heard as the few that are near.
class AudioMixer : public SceneSystem {
 public:
  static constexpr float full_volume_distance = 5.0f;  // metres: the camera behind the player's ant is nearer
  static constexpr float audible_distance = 40.0f;     // metres
  // Voices of one clip at once; a louder one takes the place of the
  // faintest, a fainter one does not start.
  static constexpr int voices_per_clip = 4;

  // Whether mixers may open the sound device; the window turns it on.
  static void allow_device(bool allowed);

  AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;
  ~AudioMixer() override;

  // A voice id, 0 when it does not start (no clip, out of hearing, too
  // many of the clip). `volume` is the source's own, under its group's and
  // the master volume; `at` places the voice in the world.
  int start(std::shared_ptr<const SoundClip> clip, float volume, bool loop,
            Volumes::Group group = Volumes::Group::effects, std::optional<glm::vec3> at = std::nullopt);
  void stop(int voice);
  // Moves the voice's own volume to `volume` over `seconds`; with
  // `then_stop`, a voice faded to silence ends.
  void fade(int voice, float volume, float seconds, bool then_stop = false);
  bool is_playing(int voice) const;
  bool has_device() const { return device_ != 0; }
  // The player's volumes, for the voices playing and those to come.
  void set_volumes(const Volumes& volumes);
  Volumes volumes() const;
  // Where placed voices are heard from, told every frame; in a frame
  // nobody tells it, every voice plays at its own volume.
  void set_listener(const glm::vec3& position);
  // The share of its volume a voice keeps `distance` metres from the listener.
  static float distance_gain(float distance);
  // Voices started so far, by clip name: what a run of the game played.
  std::map<std::string, int, std::less<>> started() const;
  // Fills `out` with the next `count` samples of every voice, as the sound
  // device asks for them (and a test can).
  void mix(float* out, size_t count);

  void after_tick(float frame_time) override;

 private:
  struct Voice {
    int id;
    std::shared_ptr<const SoundClip> clip;
    size_t position = 0;
    float volume = 1.0f;  // the voice's own, as it fades
    float target = 1.0f;  // where a fade goes
    float fade_per_sample = 0.0f;
    bool stop_when_silent = false;
    bool loop = false;
    Volumes::Group group = Volumes::Group::effects;
    std::optional<glm::vec3> at;
    float distance_gain = 1.0f;

    float loudness() const { return volume * distance_gain; }
    bool ended() const;
    void step_fade(size_t samples);
  };
  static void callback(void* self, uint8_t* stream, int bytes);
  void advance(size_t samples);
  float gain_at(const std::optional<glm::vec3>& at) const;
  bool make_room(const SoundClip& clip, float loudness);

  mutable std::mutex guard_;
  std::vector<Voice> voices_;
  int next_voice_ = 1;
  Volumes volumes_;
  std::optional<glm::vec3> listener_;
  bool listener_told_ = false;  // in this frame
  std::map<std::string, int, std::less<>> started_;
  uint32_t device_ = 0;
};

}  // namespace fm
