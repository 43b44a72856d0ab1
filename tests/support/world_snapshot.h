#pragma once
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "brood/egg.h"
#include "brood/larva_brain.h"
#include "brood/pheromon.h"
#include "colony/ant_brain.h"
#include "colony/ant_colony.h"
#include "gameflow/data_manager.h"
#include "nest/chamber.h"
#include "nest/dirt_block.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/navigation/navigation_world.h"
#include "player/player_brain.h"

namespace fm::testing {

// A world as plain data, object by object, so that two worlds (before a
// save and after its load, say) can be compared by what a player would
// see rather than by the bytes of a file.
struct CaveSnapshot {
  std::string name;  // a built cave by its template's name plus "(Clone)"
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  bool open = false;
  std::vector<float> walls;     // dug share of each standing wall
  std::vector<bool> caps;       // per open end: its earth cap stands
  std::vector<bool> markers;    // per open end: its build marker stands
  std::vector<bool> reachable;  // per walk point: the queen has a complete path to it
};

struct LarvaSnapshot {
  glm::vec3 position{0.0f};
  float growth = 0.0f;
  float food = 0.0f;
};

struct WorldSnapshot {
  std::vector<CaveSnapshot> caves;
  std::vector<glm::vec3> foragers, nest_workers, young_queens, males, eggs, markers;
  std::vector<LarvaSnapshot> larvae;
  size_t apples = 0, berries = 0, proteins = 0, stored_food = 0;
  double clock = 0.0;
  glm::vec3 player_position{0.0f};
  float player_energy = 0.0f, player_health = 0.0f;
  int player_body = 0;
  bool has_queen = false;
  float queen_health = 0.0f, queen_energy = 0.0f, queen_water = 0.0f, queen_power = 0.0f;
};

// How far two worlds may differ and still be the same world: a moment of
// physics moves ants a little, and the walkable mesh is rebuilt.
struct SnapshotTolerance {
  float position = 1.0f;  // metres
  float angle = 0.5f;     // degrees
  float share = 0.011f;   // dug share of a wall
  float need = 1e-3f;     // energy, health, growth, food
  double clock = 0.5;     // seconds
};

namespace snapshot_detail {

template <class T>
std::vector<glm::vec3> positions(const std::vector<Ref<T>>& list) {
  std::vector<glm::vec3> out;
  for (const Ref<T>& entry : list) {
    if (entry && !entry->object().is_destroy_requested()) out.push_back(entry->object().position());
  }
  return out;
}

inline size_t living(const std::vector<Ref<Object>>& list) {
  return static_cast<size_t>(std::count_if(list.begin(), list.end(), [](const Ref<Object>& o) { return bool(o); }));
}

inline Object* standing(const Object& parent, std::string_view name) {
  Object* child = parent.find_child(name);
  return child && !child->is_destroy_requested() ? child : nullptr;
}

inline CaveSnapshot cave_of(Scene& scene, const Chamber& chamber, glm::vec3 queen) {
  const Object& cave = chamber.object();
  CaveSnapshot out;
  out.name = cave.name;
  out.position = cave.position();
  out.rotation = cave.rotation();
  out.open = chamber.is_active;
  for (const Ref<Object>& wall : chamber.rock) {
    const DirtBlock* block = wall && !wall->is_destroy_requested() ? wall->get_component<DirtBlock>() : nullptr;
    if (block) out.walls.push_back(block->dug_share());
  }
  for (const Object* child : cave.children()) {
    if (child->name.starts_with("Dock_out")) {
      out.caps.push_back(standing(*child, "Cap") != nullptr);
      out.markers.push_back(standing(*child, "Build_Starter") != nullptr);
    }
    if (child->tag == "pos_point") {
      out.reachable.push_back(navigation(scene).find_path(queen, child->position()) == PathStatus::complete);
    }
  }
  return out;
}

inline std::string text(glm::vec3 v) {
  std::ostringstream out;
  out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return out.str();
}

// Each point of `a` needs its own partner in `b` within `reach`.
inline void compare_points(const char* what, std::vector<glm::vec3> a, std::vector<glm::vec3> b, float reach,
                           std::vector<std::string>& out) {
  if (a.size() != b.size()) {
    out.push_back(std::string(what) + ": " + std::to_string(a.size()) + " before, " + std::to_string(b.size()) +
                  " after");
    return;
  }
  size_t unmatched = 0;
  std::string first;
  for (const glm::vec3& p : a) {
    auto nearest = std::min_element(b.begin(), b.end(), [&p](const glm::vec3& x, const glm::vec3& y) {
      return glm::distance(p, x) < glm::distance(p, y);
    });
    if (nearest == b.end() || glm::distance(*nearest, p) > reach) {
      if (!unmatched++) {
        std::ostringstream where;
        where << " (the first at " << p.x << ", " << p.y << ", " << p.z;
        if (nearest != b.end()) where << "; nearest after: " << nearest->x << ", " << nearest->y << ", " << nearest->z;
        first = where.str() + ")";
      }
      continue;
    }
    b.erase(nearest);
  }
  if (unmatched)
    out.push_back(std::string(what) + ": " + std::to_string(unmatched) + " moved more than the tolerance" + first);
}

inline float degrees_between(glm::quat a, glm::quat b) {
  const float dot = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
  return glm::degrees(2.0f * std::acos(dot));
}

inline void compare_caves(const CaveSnapshot& a, const CaveSnapshot& b, const SnapshotTolerance& t,
                          std::vector<std::string>& out) {
  const std::string at = a.name + " at " + text(a.position);
  if (glm::distance(a.position, b.position) > 0.01f) out.push_back(at + ": now at " + text(b.position));
  if (const float turned = degrees_between(a.rotation, b.rotation); turned > t.angle) {
    out.push_back(at + ": turned by " + std::to_string(turned) + " degrees");
  }
  if (a.open != b.open) out.push_back(at + (a.open ? ": was open, is closed" : ": was closed, is open"));
  if (a.walls.size() != b.walls.size()) {
    out.push_back(at + ": " + std::to_string(a.walls.size()) + " walls before, " + std::to_string(b.walls.size()) +
                  " after");
  } else {
    for (size_t i = 0; i < a.walls.size(); ++i) {
      if (std::abs(a.walls[i] - b.walls[i]) > t.share) {
        out.push_back(at + ": wall " + std::to_string(i) + " dug " + std::to_string(a.walls[i]) + ", now " +
                      std::to_string(b.walls[i]));
      }
    }
  }
  if (a.caps != b.caps) out.push_back(at + ": the earth caps of its open ends differ");
  if (a.markers != b.markers) out.push_back(at + ": the build markers of its open ends differ");
  if (a.reachable != b.reachable) out.push_back(at + ": the queen reaches other walk points than before");
}

inline void compare_number(const std::string& what, double a, double b, double tolerance,
                           std::vector<std::string>& out) {
  if (std::abs(a - b) > tolerance)
    out.push_back(what + ": " + std::to_string(a) + " before, " + std::to_string(b) + " after");
}

}  // namespace snapshot_detail

// The world of a game scene as it stands now.
inline WorldSnapshot capture_world(Scene& scene) {
  using namespace snapshot_detail;
  WorldSnapshot s;
  AntColony* colony = scene.find_component<AntColony>();
  const Object* queen = colony ? colony->ant_queen.get() : nullptr;
  const glm::vec3 queen_at = queen                    ? queen->position()
                             : colony && colony->nest ? colony->nest->position()
                                                      : glm::vec3(0);
  for (const Chamber* chamber : scene.find_components<Chamber>(true)) {
    if (!chamber->object().is_destroy_requested()) s.caves.push_back(cave_of(scene, *chamber, queen_at));
  }
  std::sort(s.caves.begin(), s.caves.end(), [](const CaveSnapshot& a, const CaveSnapshot& b) {
    return std::tie(a.name, a.position.x, a.position.z) < std::tie(b.name, b.position.x, b.position.z);
  });
  if (colony) {
    s.foragers = positions(colony->fouragier_ant);
    s.nest_workers = positions(colony->nest_ant);
    s.young_queens = positions(colony->queen_ant);
    s.males = positions(colony->male_ant);
    for (const Ref<Object>& larva : colony->larva) {
      const Larva_Brain* brain = larva ? larva->get_component<Larva_Brain>() : nullptr;
      if (brain) s.larvae.push_back({larva->position(), brain->growth, brain->food});
    }
    std::sort(s.larvae.begin(), s.larvae.end(),
              [](const LarvaSnapshot& a, const LarvaSnapshot& b) { return a.growth < b.growth; });
    s.apples = living(colony->apple_list);
    s.berries = living(colony->berry_list);
    s.proteins = living(colony->protein_list);
    s.stored_food = living(colony->food);
  }
  for (Object* egg : scene.find_all_with_tag("egg")) {
    const Egg* e = egg->get_component<Egg>();
    if (e && !e->is_prefab && !egg->is_destroy_requested()) s.eggs.push_back(egg->position());
  }
  for (const Pheromon* marker : scene.find_components<Pheromon>()) {
    if (!marker->object().is_destroy_requested()) s.markers.push_back(marker->object().position());
  }
  if (const Data_Manager* saver = scene.find_component<Data_Manager>(true)) s.clock = saver->game_seconds();
  if (const Player_Brain* player = scene.find_component<Player_Brain>(true)) {
    s.player_position = player->object().position();
    s.player_energy = player->enegy_level;
    s.player_health = player->health_level;
    s.player_body = player->current_chracter;
  }
  if (const Ant_Brain* brain = queen ? queen->get_component<Ant_Brain>() : nullptr) {
    s.has_queen = true;
    s.queen_health = brain->health_level;
    s.queen_energy = brain->enegy_level;
    s.queen_water = brain->water_level;
    s.queen_power = brain->power_level;
  }
  return s;
}

// What differs between two worlds beyond the tolerance, one line each;
// empty when they are the same world.
inline std::vector<std::string> world_differences(const WorldSnapshot& a, const WorldSnapshot& b,
                                                  const SnapshotTolerance& t = {}) {
  using namespace snapshot_detail;
  std::vector<std::string> out;
  std::vector<CaveSnapshot> unmatched = b.caves;
  for (const CaveSnapshot& cave : a.caves) {
    auto same =
        std::min_element(unmatched.begin(), unmatched.end(), [&cave](const CaveSnapshot& x, const CaveSnapshot& y) {
          const auto cost = [&cave](const CaveSnapshot& c) {
            return c.name == cave.name ? glm::distance(c.position, cave.position) : 1e30f;
          };
          return cost(x) < cost(y);
        });
    if (same == unmatched.end() || same->name != cave.name ||
        glm::distance(same->position, cave.position) > t.position) {
      out.push_back(cave.name + " at " + text(cave.position) + ": gone");
      continue;
    }
    compare_caves(cave, *same, t, out);
    unmatched.erase(same);
  }
  for (const CaveSnapshot& cave : unmatched) out.push_back(cave.name + " at " + text(cave.position) + ": new");
  compare_points("foragers", a.foragers, b.foragers, t.position, out);
  compare_points("nest workers", a.nest_workers, b.nest_workers, t.position, out);
  compare_points("young queens", a.young_queens, b.young_queens, t.position, out);
  compare_points("males", a.males, b.males, t.position, out);
  compare_points("eggs", a.eggs, b.eggs, t.position, out);
  compare_points("pheromone markers", a.markers, b.markers, t.position, out);
  if (a.larvae.size() != b.larvae.size()) {
    out.push_back("larvae: " + std::to_string(a.larvae.size()) + " before, " + std::to_string(b.larvae.size()) +
                  " after");
  } else {
    for (size_t i = 0; i < a.larvae.size(); ++i) {
      compare_number("larva " + std::to_string(i) + " growth", a.larvae[i].growth, b.larvae[i].growth, t.need, out);
      compare_number("larva " + std::to_string(i) + " food", a.larvae[i].food, b.larvae[i].food, t.need, out);
    }
  }
  compare_number("stored apples", a.apples, b.apples, 0, out);
  compare_number("stored berries", a.berries, b.berries, 0, out);
  compare_number("stored protein", a.proteins, b.proteins, 0, out);
  compare_number("stored food", a.stored_food, b.stored_food, 0, out);
  compare_number("the game's clock", a.clock, b.clock, t.clock, out);
  if (glm::distance(a.player_position, b.player_position) > t.position) {
    out.push_back("the player: at " + text(a.player_position) + ", now " + text(b.player_position));
  }
  compare_number("the player's energy", a.player_energy, b.player_energy, t.need, out);
  compare_number("the player's health", a.player_health, b.player_health, t.need, out);
  compare_number("the player's body", a.player_body, b.player_body, 0, out);
  compare_number("a queen", a.has_queen, b.has_queen, 0, out);
  compare_number("the queen's health", a.queen_health, b.queen_health, t.need, out);
  compare_number("the queen's energy", a.queen_energy, b.queen_energy, t.need, out);
  compare_number("the queen's water", a.queen_water, b.queen_water, t.need, out);
  compare_number("the queen's power", a.queen_power, b.queen_power, t.need, out);
  return out;
}

inline std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

}  // namespace fm::testing
