#pragma once
#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/ref.h"

namespace fm {

// A wall block of earth that closes a new cave; ants and the player dig
// it away step by step, and each step yields a loose dirt piece.
class DirtBlock : public Component {
 public:
  glm::vec3 gub_direction{0.0f, 0.0f, -1.0f};  // the block is pushed this way while dug
  float start_pos = 0.0f;                      // projection on gub_direction at creation
  Ref<Object> end_pos;                         // where the dug block travels
  Ref<Object> dirt_pice;                       // dirt-piece template

  void on_create() override;
  // One digging step. The digger takes a fresh dirt piece itself.
  void grub();
};

}  // namespace fm
