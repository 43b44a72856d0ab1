#pragma once
#include "platform/core/component.h"
#include "platform/physics/bounds.h"
#include "platform/physics/world_link.h"

namespace fm {

class NavigationWorld;

// Put on a cave: its walkable geometry (the "environment" objects below
// it) is part of the navigation mesh while the link is enabled and its
// object active. Switching it off and on, moving it, adding or destroying
// it rebuilds the tiles under it.
class NavigationLink : public Component {
 public:
  // Rebuilds the tiles under the cave once this frame's destroyed objects
  // are gone: a wall dug away, a cave put in place. A link not yet created
  // joins the mesh when it is.
  void rebuild();

  void on_create() override;
  void on_destroy() override;

 private:
  friend class NavigationWorld;
  WorldLink<NavigationWorld> link_;
};

}  // namespace fm
