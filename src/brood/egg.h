#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Info;

// An egg that hatches into a larva half a minute to a minute and a half
// after it is laid.
class Egg : public Component {
 public:
  Ref<Object> larva_prefab;
  Ref<Info> msg_system;
  bool is_prefab = true;  // a template egg never hatches

  void on_create() override;
  // Draws a hatch delay of 30 to 90 s and starts hatching. The layer calls
  // it once more after clearing `is_prefab` on its copy; the shorter delay
  // wins, since hatching destroys the egg and with it the other routine.
  void Init();
  Routine becoome_larva(float i);
};

}  // namespace fm
