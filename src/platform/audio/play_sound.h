#pragma once
#include <glm/vec3.hpp>
#include <optional>
#include <string_view>

#include "platform/audio/volumes.h"

namespace fm {

class Scene;

// Starts a clip on the scene's mixer under the player's current volumes:
// the one way sounds start, from a source on an object or from the
// interface itself (its clicks). Returns the voice, 0 for an unknown clip
// or one the mixer does not start.
int play_sound(Scene& scene, std::string_view clip, float volume = 1.0f, bool loop = false,
               Volumes::Group group = Volumes::Group::effects, std::optional<glm::vec3> at = std::nullopt);

// A sound of something happening at `at` in the world (a step, a bite, an
// egg laid), heard as loud as the listener's distance from it allows.
inline int play_sound_at(Scene& scene, std::string_view clip, const glm::vec3& at, float volume = 1.0f) {
  return play_sound(scene, clip, volume, false, Volumes::Group::effects, at);
}

}  // namespace fm
