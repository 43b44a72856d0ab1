#include "platform/graphics/mesh_renderer.h"

#include <atomic>

#include "platform/content/type_builder.h"

namespace fm {

FM_COMPONENT(MeshRenderer) {
  type.field("color", &MeshRenderer::color).field("underground", &MeshRenderer::underground);
}

void MeshRenderer::set_mesh(TriangleMesh mesh) {
  // Revisions are unique over all renderers, so a renderer made where a
  // destroyed one lived never reuses its copy.
  static std::atomic<uint64_t> next_revision{1};
  mesh_ = std::move(mesh);
  revision_ = next_revision++;
}

}  // namespace fm
