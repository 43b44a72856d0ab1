#include "platform/graphics/light.h"

#include "platform/type_builder.h"

namespace fm {

FM_COMPONENT(Light) {
  type.field("color", &Light::color).field("intensity", &Light::intensity).field("ambient_color", &Light::ambient_color);
}

}  // namespace fm
