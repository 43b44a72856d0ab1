#include "colony/ant_queen_brain.h"

#include "colony/ant_behaviour_queen.h"
#include "platform/content/type_builder.h"
#include "platform/core/object.h"

namespace fm {

FM_COMPONENT(Ant_Queen_Brain) {
  type.inherit<Ant_Brain>()
      .field("wing", &Ant_Queen_Brain::wing)
      .field("is_winged", &Ant_Queen_Brain::is_winged)
      .operation("remove_wings", &Ant_Queen_Brain::remove_wings);
}

void Ant_Queen_Brain::on_create() { create_with(object().get_component<Ant_Behaviour_Queen>()); }

void Ant_Queen_Brain::remove_wings() {
  is_winged = false;
  if (Object* wings = wing.get()) wings->set_active(false);
}

void Ant_Queen_Brain::call_for_new_queen_pos(glm::vec3 pos) {
  Ant_Behaviour* behaviour = ant_brain.get();
  if (!behaviour) return;
  behaviour->got_to_new_pos(pos);
  // A plan ends with Idle, so that she counts as busy on the way and her
  // next needs check does not throw the trip away.
  Idle();
}

}  // namespace fm
