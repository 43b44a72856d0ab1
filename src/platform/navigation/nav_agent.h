#pragma once
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/world_link.h"

namespace fm {

// Walks its object over the navigation mesh towards a destination, among
// the other agents. Enabling the component puts the agent on the mesh at
// the nearest point within `snap_distance`; when there is none it stays
// off the mesh (is_on_mesh() is false) and does nothing until enabled again
// or warped. The movement fields may be changed at any time.
class NavAgent : public Component {
 public:
  float speed = 3.5f;         // metres per second at most
  float acceleration = 8.0f;  // metres per second squared
  float radius = 0.3f;
  float height = 1.0f;
  float base_offset = 0.0f;  // height of the object's origin over the mesh
  float stopping_distance = 0.1f;
  float snap_distance = 5.0f;  // how far from the mesh enabling may find it
  // Whether the agent sets the object's up axis to the world's up as it
  // turns; off, it turns the object about its own up and leaves the rest
  // to game code (ants that follow the ground's slope).
  bool update_up_axis = true;
  bool update_rotation = true;

  // False, and nothing changes, when there is no mesh near `target` or the
  // agent is not on the mesh.
  bool set_destination(const glm::vec3& target);
  glm::vec3 destination() const { return destination_; }
  bool has_destination() const { return has_destination_; }
  // Complete when the destination can be reached, partial when the agent
  // can only come close.
  PathStatus path_status() const;
  bool is_on_mesh() const;
  bool is_stopped() const { return stopped_; }
  // A stopped agent keeps its destination and goes on when released.
  void set_stopped(bool stopped);
  // The next corner of the path, or the agent's own position without one.
  glm::vec3 steering_target() const;
  glm::vec3 velocity() const;
  // Straight-line distance to the destination (0 without one).
  float remaining_distance() const;
  // Puts the agent at the mesh point nearest to `position`.
  bool warp(const glm::vec3& position);

  void on_create() override;
  void on_destroy() override;

 private:
  friend class NavigationWorld;
  WorldLink<NavigationWorld> link_;
  glm::vec3 destination_{0.0f};
  bool has_destination_ = false;
  bool stopped_ = false;
};

}  // namespace fm
