#pragma once
#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/ref.h"

namespace fm {

// A wall block of earth that closes a new cave. Each digging step pushes it
// a tenth of the way to its end anchor and throws loose dirt pieces into
// the tunnel; at the end of the way the wall is dug through and the cave
// opens. The block sits two levels below its cave (cave, holder, block).
class DirtBlock : public Component {
 public:
  glm::vec3 gub_direction{0.0f, 0.0f, -1.0f};  // the block is pushed this way while dug
  float start_pos = 0.0f;                      // projection on gub_direction at creation
  Ref<Object> end_pos;                         // where the dug block travels
  Ref<Object> dirt_pice;                       // dirt-piece template

  void on_create() override;
  // One digging step. The digger takes a fresh dirt piece itself.
  void grub();
  // Digging progress in whole percent.
  float get_build_process() const;
  void generate_dirt_blocks(int n);

 private:
  float target_projection() const;
};

}  // namespace fm
