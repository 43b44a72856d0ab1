#include "presentation/volume_settings.h"

#include "platform/audio/audio_mixer.h"
#include "platform/audio/volumes.h"
#include "platform/content/type_builder.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/slider.h"

namespace fm {

FM_COMPONENT(VolumeSettings) {
  type.field("master", &VolumeSettings::master)
      .field("effects", &VolumeSettings::effects)
      .field("ambience", &VolumeSettings::ambience);
}

void VolumeSettings::on_create() {
  Engine* engine = scene().engine();
  if (!engine) return;
  const Volumes volumes = Volumes::read(engine->preferences());
  for (auto [slider, value] : {std::pair{master.get(), volumes.master},
                               {effects.get(), volumes.effects},
                               {ambience.get(), volumes.ambience}}) {
    if (!slider) continue;
    slider->set_value_quietly(value);
    slider->add_change_handler([this](float) { store(); });
  }
}

void VolumeSettings::store() {
  Engine* engine = scene().engine();
  if (!engine) return;
  Volumes volumes = Volumes::read(engine->preferences());
  if (master) volumes.master = master->value;
  if (effects) volumes.effects = effects->value;
  if (ambience) volumes.ambience = ambience->value;
  volumes.write(engine->preferences());
  engine->preferences().commit();
  scene().system<AudioMixer>().set_volumes(volumes);
}

}  // namespace fm
