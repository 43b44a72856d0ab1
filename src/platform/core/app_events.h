#pragma once
#include <functional>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scene_system.h"

namespace fm {

class Component;

// Moments when the game may be gone a moment later, so that whatever must
// not be lost is kept now: the scene is about to be replaced, the window
// lost the focus (or the app went to the background), the app is closing.
enum class AppEvent { leaving_scene, focus_lost, quitting };

// Tells the components that listen, while they live. The engine posts
// `leaving_scene`; the window posts the others.
class AppEvents : public SceneSystem {
 public:
  using Listener = std::function<void(AppEvent)>;
  void listen(Component& owner, Listener listener);
  void post(AppEvent event);

 private:
  struct Entry {
    Ref<Component> owner;
    Listener listener;
  };
  std::vector<Entry> entries_;
};

}  // namespace fm
