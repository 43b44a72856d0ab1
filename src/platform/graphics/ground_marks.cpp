#include "platform/graphics/ground_marks.h"

#include "platform/content/type_builder.h"

namespace fm {

FM_COMPONENT(GroundMarks) {
  type.field("size", &GroundMarks::size, in_range(0.01, 100))
      .field("far_growth", &GroundMarks::far_growth, in_range(1, 100))
      .field("growth_distance", &GroundMarks::growth_distance, in_range(0.1, 10000));
}

}  // namespace fm
