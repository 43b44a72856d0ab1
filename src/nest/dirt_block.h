#pragma once
#include <glm/vec3.hpp>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

// A wall block of earth that closes a new cave. Each digging step pushes it
// a tenth of the way to its end anchor and throws loose dirt pieces into
// the tunnel; at the end of the way the wall is dug through and the cave
// opens. The block sits two levels below its cave (cave, holder, block).
class DirtBlock : public Component {
 public:
  // The way the block is pushed while dug, in the block's own space, so
  // that a turned cave is dug along its own tunnel.
  glm::vec3 gub_direction{0.0f, 0.0f, -1.0f};
  float start_pos = 0.0f;  // projection on the digging direction at creation
  Ref<Object> end_pos;     // where the dug block travels
  Ref<Object> dirt_pice;   // dirt-piece template
  Ref<Object> plug;        // the drawn earth, shrinking as the block is dug

  void on_create() override;
  // One digging step. The digger takes a fresh dirt piece itself.
  void grub();
  // Digging progress in whole percent.
  float get_build_process() const;
  // The share of the way already dug, 0..1, exact; and back to it, as a
  // save left it (the block must have been created).
  float dug_share() const;
  void dig_to(float share);
  void generate_dirt_blocks(int n);

 private:
  // gub_direction in the world, as the block is turned now.
  glm::vec3 dig_direction() const;
  std::string wall_name() const;
  float target_projection() const;
  void shrink_plug();
  glm::vec3 plug_scale_{0.0f};  // the plug's scale before digging; zero until the first dig
};

}  // namespace fm
