#include "platform/core/component.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace fm {

Scene& Component::scene() const { return *object_->scene(); }

bool Component::is_active_and_enabled() const { return enabled && object_ && object_->is_active_in_hierarchy(); }

void Component::start_routine(Routine routine) {
  Scene* s = object_ ? object_->scene() : nullptr;
  if (!s) {
    log_warning("a timed routine cannot run on a template");
    return;
  }
  if (!object_->is_active_in_hierarchy()) {
    log_warning("object '", object_->name, "' is inactive: its timed routine was not started");
    return;
  }
  s->routines().start(*this, std::move(routine), s->clock().time_precise(), s->clock().frame_count());
}

void Component::stop_all_routines() {
  if (object_ && object_->scene()) object_->scene()->routines().stop_owned_by(*this);
}

}  // namespace fm
