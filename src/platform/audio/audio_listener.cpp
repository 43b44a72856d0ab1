#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_mixer.h"
#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace fm {

FM_COMPONENT(AudioListener) {}

void AudioListener::tick() { scene().system<AudioMixer>().set_listener(object().position()); }

}  // namespace fm
