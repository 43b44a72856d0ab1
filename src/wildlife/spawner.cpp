#include "wildlife/spawner.h"

#include "platform/content/type_builder.h"
#include "platform/core/event_log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/physics/sphere_collider.h"
#include "platform/terrain/terrain.h"
#include "player/player_brain.h"
#include "wildlife/insect_brain.h"
#include "wildlife/wasp.h"

namespace fm {

FM_COMPONENT(Spawner) {
  type.field("prefab", &Spawner::prefab)
      .field("terrain", &Spawner::terrain)
      .field("N", &Spawner::N, in_range(0, 10000))
      .field("is_generator", &Spawner::is_generator)
      .operation("create_object", &Spawner::create_object)
      .check([](const Spawner& spawner) -> std::string {
        if (!spawner.prefab) return "a spawner needs a prefab to make";
        // The field's range lets 0 through, so it is refused here with a reason.
        if (spawner.N < 1) return "a spawner must make at least one object (N)";
        return "";
      });
}

void Spawner::on_create() {
  col = object().get_component<SphereCollider>();
  if (!terrain) terrain = scene().find_component<Terrain>();
}

void Spawner::on_trigger_enter(Collider& other) {
  if (other.object().get_component<Player_Brain>()) fire();
}

bool Spawner::fire() {
  if (fired_) return false;
  // Set before anything is made, so that a further call during the making or the removal finds the
  // spawner spent.
  fired_ = true;
  create_object();
  destroy(object());
  return true;
}

int Spawner::fire_named(Scene& scene, std::string_view name) {
  int fired = 0;
  for (Spawner* spawner : scene.find_components<Spawner>(true)) {
    if (name != "all" && spawner->object().name != name) continue;
    if (spawner->fire()) ++fired;
  }
  return fired;
}

// Scattered objects land within the sphere's world size of its centre on x
// and z; each stands on the ground where it lands, not at the centre's
// height, so that none floats or sinks on a slope.
glm::vec3 Spawner::place_of_next() {
  glm::vec3 place = object().position();
  if (is_generator) {
    if (!col) col = object().get_component<SphereCollider>();
    const glm::vec3 size = col ? col->bounds().size() : glm::vec3(0.0f);
    Random& random = scene().random();
    // Bounds 10 wide give offsets from -10 to 10. Without a collider the size is zero and
    // everything lands on the centre.
    place.x += random.range(-size.x, size.x);
    place.z += random.range(-size.z, size.z);
  }
  if (!terrain) terrain = scene().find_component<Terrain>();
  // The height depends on x and z, so it is read after the scatter. Without a terrain the centre's
  // height stays.
  if (Terrain* ground = terrain.get()) place.y = ground->height_at(place);
  return place;
}

void Spawner::create_object() {
  Object* source = prefab.get();
  if (!source) return;
  for (int i = 0; i < N; ++i) {
    Object& made = scene().instantiate(*source);
    made.set_position(place_of_next());
    auto* insect = made.get_component<Insect_Brain>();
    if (insect) insect->is_prefab = false;
    // Wasps live by their animation alone, yet they are insects a player meets.
    if (insect || made.get_component<Wasp>()) {
      event_log(scene()).post("insect spawned", made.name + " at " + object().name + " " + place_text(made.position()));
    }
  }
}

}  // namespace fm
