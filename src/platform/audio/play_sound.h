#pragma once
#include <string_view>

#include "platform/audio/volumes.h"

namespace fm {

class Scene;

// Starts a clip on the scene's mixer under the player's current volumes:
// the one way sounds start, from a source on an object or from the
// interface itself (its clicks). Returns the voice, 0 for an unknown clip.
int play_sound(Scene& scene, std::string_view clip, float volume = 1.0f, bool loop = false,
               Volumes::Group group = Volumes::Group::effects);

}  // namespace fm
