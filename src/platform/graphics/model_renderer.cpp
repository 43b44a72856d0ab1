#include "platform/graphics/model_renderer.h"

#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace fm {

FM_COMPONENT(ModelRenderer) {
  type.field("model", &ModelRenderer::model, one_of(ModelRenderer::model_names))
      .field("color", &ModelRenderer::color, in_range(0, 10));
}

bool ModelRenderer::is_visible() const {
  const uint64_t now = object().scene() ? object().scene()->clock().drawn_frame_count() : 0;
  // 0 means not drawn yet. A model drawn in frame 9 still counts in 10, not in 11.
  return drawn_in_frame_ != 0 && drawn_in_frame_ + 1 >= now;
}

}  // namespace fm
