#include "platform/graphics/model_renderer.h"

#include "platform/type_builder.h"

namespace fm {

FM_COMPONENT(ModelRenderer) { type.field("model", &ModelRenderer::model).field("color", &ModelRenderer::color); }

}  // namespace fm
