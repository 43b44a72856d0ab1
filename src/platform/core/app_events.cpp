#include "platform/core/app_events.h"

#include "platform/core/component.h"

namespace fm {

void AppEvents::listen(Component& owner, Listener listener) {
  entries_.push_back({Ref<Component>(&owner), std::move(listener)});
}

void AppEvents::post(AppEvent event) {
  std::erase_if(entries_, [](const Entry& entry) { return !entry.owner; });
  // A listener may add others; they hear the next event.
  const std::vector<Entry> current = entries_;
  for (const Entry& entry : current) {
    if (entry.owner) entry.listener(event);
  }
}

}  // namespace fm
