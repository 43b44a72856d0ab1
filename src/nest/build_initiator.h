#pragma once
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace fm {

class Nest_Info;

// A build marker ("Build_Starter") at a cave's open end ("Dock_out_1"). A
// new cave is placed with its "Dock_in" on `stick_point`, facing back to
// this cave; the marker then goes, so the new cave's own marker becomes the
// open end. A marker whose space ahead is already nest goes 3 s after it
// was made.
class Build_Initiator : public Component {
 public:
  Ref<Object> stick_point;   // where the new cave's "Dock_in" goes; the marker itself when unset
  Ref<Object> player;        // the player's ant, when the player started the build here
  float build_timer = 4.0f;  // seconds before the new cave is placed

  void on_create() override;
  // Points the panel at this marker and sets up its buttons.
  void show_build_panel(class Build_Panel& build_panel);
  // `check_scale_modifier` is the fit-test size the panel's button used, so
  // that the test again at build time asks for the same room.
  void start_build(Object* cave_template, Nest_Info* nest, float check_scale_modifier = 5.0f);
  // A new copy of `cave_template` placed at this marker, or none when the
  // template has no "Dock_in" (logged with its name).
  Object* set_cave(const Object& cave_template);
  // Whether a cave of this type would hit anything on `mask` here.
  bool check_collison(const Object& cave_template, uint32_t mask, float check_scale_modifier);
  static Object* Find_Dock_one(const Object& cave);
  // Why a template cannot be built here (no dock, no walk points), or "".
  static std::string template_fault(const Object& cave_template);

 private:
  Routine connection_check();
  Routine build(Ref<Object> cave_template, Ref<Nest_Info> nest, float check_scale_modifier);
};

}  // namespace fm
