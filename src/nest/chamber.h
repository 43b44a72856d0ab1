#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class AntColony;
class Ant_Brain;

// A cave of the nest (a chamber or a tunnel piece). Closed by one or two
// wall blocks until one is dug through; open, its walk points (children
// tagged "pos_point") are handed to the colony so that nest ants wander in.
class Chamber : public Component {
 public:
  bool is_active = false;
  bool is_prefab = true;  // a template kept in the scene; built copies clear it
  Ref<AntColony> colony;
  std::vector<Ref<Object>> rock;  // the wall blocks; only the first two are ever dug out

  void on_create() override;
  // Opens the cave at once (sandbox building, loading) or only marks it.
  void initiate(bool activate);
  // Opens the cave and hands its walk points to the colony, once per cave
  // however often it is opened.
  void set_active();
  // A deleted cave takes its walk points with it, so no ant is sent into nothing.
  void on_destroy() override;
  // A wall block has been dug through.
  void remove_wall(Object* current_rock);
  // Opened in play (built in a sandbox, dug open): the first colony ant to
  // reach one of its walk points is written to the event log as
  // "ant entered new cave".
  void await_first_ant();
  bool awaits_first_ant() const { return awaits_first_ant_; }
  void tick() override;

 private:
  void rebuild_navigation();
  Ant_Brain* ant_at_walk_point() const;
  std::vector<glm::vec3> registered_;  // the walk points handed to the colony
  bool awaits_first_ant_ = false;
  float next_look_ = 0.0f;  // seconds until the next look for the first ant
};

}  // namespace fm
