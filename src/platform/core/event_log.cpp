#include "platform/core/event_log.h"

#include <cstdio>

#include "platform/core/scene.h"

namespace fm {

void EventLog::post(std::string_view kind, std::string_view detail) {
  auto found = counts_.find(kind);
  if (found == counts_.end()) found = counts_.emplace(std::string(kind), 0).first;
  ++found->second;
  if (listener_) listener_(scene_.clock().time_precise(), kind, detail);
}

int EventLog::count(std::string_view kind) const {
  auto found = counts_.find(kind);
  return found == counts_.end() ? 0 : found->second;
}

EventLog& event_log(Scene& scene) { return scene.system<EventLog>(scene); }

std::string place_text(const glm::vec3& position) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", position.x, position.y, position.z);
  return text;
}

}  // namespace fm
