#include "brood/food_source.h"

#include <cmath>

#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace fm {

FM_COMPONENT(Food_Source) {
  type.field("name", &Food_Source::name)
      .field("food_piece", &Food_Source::food_piece)
      .field("size", &Food_Source::size, in_range(0, 1e6))
      .field("reduce_size", &Food_Source::reduce_size, in_range(0, 1e6))
      .operation("eat_piece", &Food_Source::eat_piece);
}

// Fixed from the starting x scale: a scale of 2 with reduce_size 0.05 loses 0.1 per piece, so a
// size of 1 and the width both run out after about 20 pieces.
void Food_Source::on_create() { reduce_scale = object().local_scale().x * reduce_size; }

int Food_Source::pieces_left() const {
  if (size <= 0.0f) return 0;
  if (reduce_size <= 0.0f) return 1;
  // The float steps leave the last piece a hair above a whole count.
  return static_cast<int>(std::ceil(size / reduce_size - 1e-3f));
}

void Food_Source::eat_piece() {
  size -= reduce_size;
  object().set_local_scale(object().local_scale() - glm::vec3(reduce_scale, 0.0f, reduce_scale));
}

void Food_Source::tick() {
  if (size <= 0.0f) destroy(object());
}

}  // namespace fm
