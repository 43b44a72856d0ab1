#include "platform/graphics/light.h"

#include "platform/content/type_builder.h"

namespace fm {

FM_COMPONENT(Light) {
  type.field("color", &Light::color, in_range(0, 10))
      .field("intensity", &Light::intensity, in_range(0, 100))
      .field("ambient_color", &Light::ambient_color, in_range(0, 10));
}

}  // namespace fm
