#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class RigidBody;
class Collider;

// Anything that fits in an ant's mandibles: food pieces, dirt pieces,
// larvae. The holder does the picking up and putting down; this records
// what the object is and whether someone has claimed it.
class Grabable_Object : public Component {
 public:
  bool is_reservated = false;    // held, or chosen as someone's next target
  bool is_food = false;          // registered in the colony's food lists when put down
  std::string type = "default";  // "dirt" for dug earth
  std::string piece_name;        // "Dirt", "Apple piece", "Insect protein", "Berry"
  float mandibeloffset = 0.0f;   // offset the player's ant holds it at
  std::string icon;              // picture shown in the object panel
  float enegy_amount = 0.0f;     // halved by each bite of the player's ant
  float protein_amout = 0.0f;
  Ref<RigidBody> body;  // found at creation
  Ref<Collider> col;    // found at creation

  void on_create() override;
};

}  // namespace fm
