#include "nest/chamber.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "colony/ant_brain.h"
#include "colony/ant_colony.h"
#include "platform/content/type_builder.h"
#include "platform/core/event_log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/navigation/navigation_link.h"

namespace fm {

FM_COMPONENT(Chamber) {
  type.field("is_active", &Chamber::is_active)
      .field("is_prefab", &Chamber::is_prefab)
      .field("colony", &Chamber::colony)
      .field("rock", &Chamber::rock)
      .operation("initiate", &Chamber::initiate)
      .operation("set_active", &Chamber::set_active);
}

void Chamber::on_create() {
  if (!colony) colony = scene().find_component<AntColony>();
  if (is_active) set_active();
}

void Chamber::initiate(bool activate) {
  is_active = activate;
  if (!activate) return;
  for (const Ref<Object>& wall : rock) {
    if (Object* block = wall.get()) destroy(*block);
  }
  rebuild_navigation();
  set_active();
}

void Chamber::set_active() {
  is_active = true;
  // A cave opened as it is built has not met its colony yet.
  if (!colony) colony = scene().find_component<AntColony>();
  AntColony* c = colony.get();
  // A filled registered_ means the points were handed over before. Without a colony it stays
  // empty, so a later call can still do it.
  if (!c || !registered_.empty()) return;
  for (Object* child : object().children()) {
    if (child->tag == "pos_point") registered_.push_back(child->position());
  }
  c->nest_chambers.insert(c->nest_chambers.end(), registered_.begin(), registered_.end());
  if (!registered_.empty()) event_log(scene()).post("cave opened", object().name);
}

void Chamber::on_destroy() {
  AntColony* c = colony.get();
  if (!c) return;
  for (const glm::vec3& point : registered_) {
    // The stored points are exact copies, so comparing floats for equality finds them. One entry
    // goes per point, which leaves an equal point of another cave in the list.
    auto& points = c->nest_chambers;
    if (auto it = std::find(points.begin(), points.end(), point); it != points.end()) points.erase(it);
  }
  registered_.clear();
}

void Chamber::remove_wall(Object* current_rock) {
  if (rock.empty()) return;
  // The null test is needed because a reference to a vanished wall also gives null and would match
  // a null argument.
  if (rock[0].get() == current_rock && current_rock) {
    destroy(*current_rock);
    rock.erase(rock.begin());
  } else if (rock.size() > 1 && rock[1].get() == current_rock && current_rock) {
    destroy(*current_rock);
    rock.erase(rock.begin() + 1);
  }
  rebuild_navigation();
  // Read before set_active() sets the flag. Digging out the second wall of an open cave therefore
  // does not start another wait for a first ant.
  const bool was_open = is_active;
  set_active();
  if (!was_open) await_first_ant();
}

namespace {
// A nest ant's walk to a walk point ends within this of it (the larger of
// the two reaches its trips use), so an ant this close has walked in.
constexpr float walked_in_reach = 5.0f;
constexpr float look_interval = 0.25f;  // seconds between looks
}  // namespace

void Chamber::await_first_ant() {
  awaits_first_ant_ = true;
  // Zero makes the next tick look at once instead of after a full interval.
  next_look_ = 0.0f;
}

void Chamber::tick() {
  if (!awaits_first_ant_) return;
  // Counts down in frame time, so at 60 frames a second the ants are searched about every 15th
  // frame.
  next_look_ -= scene().clock().frame_time();
  if (next_look_ > 0.0f) return;
  next_look_ = look_interval;
  Ant_Brain* ant = ant_at_walk_point();
  if (!ant) return;
  awaits_first_ant_ = false;
  event_log(scene()).post("ant entered new cave",
                          object().name + ": " + ant->object().name + " at " + place_text(ant->object().position()));
}

Ant_Brain* Chamber::ant_at_walk_point() const {
  const AntColony* c = colony.get();
  if (!c) return nullptr;
  // The castes are searched in this order and the first ant in reach is returned, which need not
  // be the nearest.
  for (const auto* castes : {&c->nest_ant, &c->fouragier_ant, &c->queen_ant}) {
    for (const Ref<Ant_Brain>& brain : *castes) {
      Ant_Brain* ant = brain.get();
      if (!ant) continue;
      const glm::vec3 at = ant->object().position();
      for (const glm::vec3& point : registered_) {
        if (glm::distance(at, point) <= walked_in_reach) return ant;
      }
    }
  }
  return nullptr;
}

// The walls go at the end of this frame; the walkable nest grows once
// they are gone.
void Chamber::rebuild_navigation() {
  if (auto* link = object().get_component<NavigationLink>()) link->rebuild();
}

}  // namespace fm
