#include "nest/nest_ambience.h"

#include "nest/underground.h"
#include "platform/audio/audio_source.h"
#include "platform/content/type_builder.h"
#include "platform/core/object.h"

namespace fm {

FM_COMPONENT(Nest_Ambience) {
  type.field("player", &Nest_Ambience::player)
      .field("surface", &Nest_Ambience::surface)
      .field("nest", &Nest_Ambience::nest)
      .field("fade_seconds", &Nest_Ambience::fade_seconds, in_range(0, 60));
}

void Nest_Ambience::tick() {
  if (!player) return;
  const bool underground = is_underground(player->position());
  if (underground_ == underground) return;
  // The first sound of a game starts at once; later ones cross-fade.
  change_to(underground, underground_ ? fade_seconds : 0.0f);
  underground_ = underground;
}

void Nest_Ambience::change_to(bool underground, float seconds) {
  AudioSource* coming = underground ? nest.get() : surface.get();
  AudioSource* going = underground ? surface.get() : nest.get();
  if (going) going->fade_to(0.0f, seconds);
  if (!coming) return;
  if (coming->is_playing())
    coming->fade_to(1.0f, seconds);  // back before it had faded away
  else
    coming->play_fading_in(seconds);
}

}  // namespace fm
