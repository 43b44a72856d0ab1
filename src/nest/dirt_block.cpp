#include "nest/dirt_block.h"

#include <glm/geometric.hpp>

#include "platform/object.h"
#include "platform/type_builder.h"

namespace fm {

FM_COMPONENT(DirtBlock) {
  type.field("gub_direction", &DirtBlock::gub_direction)
      .field("end_pos", &DirtBlock::end_pos)
      .field("dirt_pice", &DirtBlock::dirt_pice)
      .operation("grub", &DirtBlock::grub);
}

void DirtBlock::on_create() { start_pos = glm::dot(object().position(), gub_direction); }

// FIXME: the digging step that pushes the block and opens the cave comes
// with the nest's chambers.
void DirtBlock::grub() {}

}  // namespace fm
