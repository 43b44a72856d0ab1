#include "nest/check_overlap.h"

#include "platform/content/type_builder.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace fm {

FM_COMPONENT(CheckOverlap) { type.field("m_LayerMask", &CheckOverlap::m_LayerMask); }

void CheckOverlap::fixed_tick() {
  for (Collider* collider : physics(scene()).overlap_box(object().position(), object().local_scale() * 1.5f,
                                                         glm::quat(1, 0, 0, 0), m_LayerMask)) {
    log_info("Hit : ", collider->object().name);
  }
}

}  // namespace fm
