#pragma once
#include <functional>
#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/scene_system.h"

namespace fm {

class Scene;

// Notable moments of a world (an egg laid, a piece stored), counted by kind
// and, when someone listens (`--events`), told as they happen with the game
// time. No behaviour of the game depends on it; the colony's charts read
// its counts.
class EventLog : public SceneSystem {
 public:
  using Listener = std::function<void(double game_time, std::string_view kind, std::string_view detail)>;

  explicit EventLog(Scene& scene) : scene_(scene) {}
  void post(std::string_view kind, std::string_view detail = {});
  void listen(Listener listener) { listener_ = std::move(listener); }
  int count(std::string_view kind) const;
  const std::map<std::string, int, std::less<>>& counts() const { return counts_; }

 private:
  Scene& scene_;
  Listener listener_;
  std::map<std::string, int, std::less<>> counts_;
};

EventLog& event_log(Scene& scene);

// "(x, y, z)" to a tenth of a metre, for an event's detail.
std::string place_text(const glm::vec3& position);

}  // namespace fm
