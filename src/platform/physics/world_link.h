#pragma once

namespace fm {

// A component's registration with a per-world service. A copied component
// (a template copy) starts unregistered, so copying never shares a slot.
template <class World>
struct WorldLink {
  World* world = nullptr;
  int id = -1;

  WorldLink() = default;
  WorldLink(const WorldLink&) {}
  WorldLink& operator=(const WorldLink&) { return *this; }
  bool linked() const { return world != nullptr; }
  void reset() {
    world = nullptr;
    id = -1;
  }
};

}  // namespace fm
