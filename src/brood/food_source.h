#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

// A large piece of food that cannot be lifted (an apple, a dead insect
// dragged home). Ants stand at it and cut pieces off one at a time; the
// cutter instantiates `food_piece` itself right after `eat_piece()`.
class Food_Source : public Component {
 public:
  std::string name = "Apple";  // a dead insect turned source takes the carried object's name
  Ref<Object> food_piece;      // template of the piece that is cut off
  float size = 1.0f;           // food left; the source goes once it is 0 or less
  float reduce_size = 0.05f;   // taken from `size` per piece
  float reduce_scale = 0.0f;   // x and z shrink per piece, set at creation

  void on_create() override;
  // How many more pieces can be cut before the source is used up.
  int pieces_left() const;
  // Takes one piece's worth: the source flattens, keeping its height.
  void eat_piece();
  // Destroys the source in the frame after its last piece, so a cutter may
  // still read it in the frame it took that piece.
  void tick() override;
};

}  // namespace fm
