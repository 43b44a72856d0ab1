#include "brood/food_spawner.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "brood/food_source.h"
#include "colony/ant_colony.h"
#include "colony/ant_core.h"
#include "platform/content/type_builder.h"
#include "platform/core/event_log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/terrain/terrain.h"

namespace fm {

FM_COMPONENT(Food_Spawner) {
  type.field("sources", &Food_Spawner::sources)
      .field("period", &Food_Spawner::period)
      .field("cap", &Food_Spawner::cap)
      .field("radius", &Food_Spawner::radius, in_range(0, 1e5))
      .field("clear_of_entrance", &Food_Spawner::clear_of_entrance, in_range(0, 1e5))
      .field("needs_queen_fed", &Food_Spawner::needs_queen_fed)
      .field("colony", &Food_Spawner::colony)
      .field("terrain", &Food_Spawner::terrain)
      .check([](const Food_Spawner& spawner) -> std::string {
        if (spawner.sources.empty()) return "a food spawner needs at least one source template";
        if (spawner.period.empty() || spawner.cap.empty()) return "a food spawner needs a period and a cap";
        for (float p : spawner.period) {
          if (p <= 0.0f) return "a food spawner's period must be above 0 s";
        }
        return "";
      });
}

namespace {
// The last entry stands for the larger world sizes the list leaves out.
template <typename T>
T by_size(const std::vector<T>& values, int size, T fallback) {
  if (values.empty()) return fallback;
  return values[static_cast<size_t>(std::clamp(size, 0, static_cast<int>(values.size()) - 1))];
}
}  // namespace

void Food_Spawner::on_create() {
  if (!colony) colony = scene().find_component<AntColony>();
  if (!terrain) terrain = scene().find_component<Terrain>();
}

int Food_Spawner::world_size() const {
  const AntColony* c = colony.get();
  return c ? c->world_size : 0;
}

float Food_Spawner::current_period() const { return by_size(period, world_size(), 300.0f); }

void Food_Spawner::tick() {
  const AntColony* c = colony.get();
  if (needs_queen_fed && !(c && c->queen_fed)) return;
  timer_ += scene().clock().delta_time();
  if (timer_ < current_period()) return;
  timer_ = 0.0f;
  grow();
}

int Food_Spawner::sources_near() const {
  const glm::vec3 centre = object().position();
  int n = 0;
  for (const Food_Source* source : scene().find_components<Food_Source>()) {
    const glm::vec3 p = source->object().position();
    if (source->size > 0.0f && glm::length(glm::vec2(p.x - centre.x, p.z - centre.z)) <= radius) ++n;
  }
  return n;
}

// Anywhere on the meadow's disc that is surface, not the nest's region,
// and not on the entrance's doorstep.
glm::vec3 Food_Spawner::pick_place() {
  Random& random = scene().random();
  const glm::vec3 centre = object().position();
  const AntColony* c = colony.get();
  glm::vec3 place = centre;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const float angle = random.range(0.0f, 6.2831853f);
    const float distance = radius * std::sqrt(random.range(0.0f, 1.0f));
    place = centre + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * distance;
    const bool on_surface = place.z > AntCore::nest_region_z + 2.0f;
    const bool clear = !c || glm::length(glm::vec2(place.x - c->nest_entrance_pos.x,
                                                   place.z - c->nest_entrance_pos.z)) >= clear_of_entrance;
    if (on_surface && clear) break;
  }
  if (const Terrain* ground = terrain.get()) place.y = ground->height_at(place);
  return place;
}

Object* Food_Spawner::grow() {
  if (sources.empty() || sources_near() >= by_size(cap, world_size(), 0)) return nullptr;
  Object* kind = sources[next_ % sources.size()].get();
  ++next_;
  if (!kind) return nullptr;
  const glm::vec3 place = pick_place();
  Object& made = scene().instantiate(*kind, place, kind->rotation());
  event_log(scene()).post("food source appeared", made.name + " at " + place_text(place));
  return &made;
}

}  // namespace fm
