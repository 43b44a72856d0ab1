#pragma once
#include <glm/vec3.hpp>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class SphereCollider;
class Terrain;

// A trigger sphere that populates the surface lazily: the first time the
// player's ant enters it, it makes its objects on the ground and removes
// itself. Insects it makes start living at once.
class Spawner : public Component {
 public:
  Ref<Object> prefab;         // what to make
  Ref<Terrain> terrain;       // whose height places the objects; the scene's if unset
  int N = 1;                  // how many
  bool is_generator = false;  // scatter over the sphere's area instead of stacking on its centre
  Ref<SphereCollider> col;    // its own trigger sphere, found at creation

  void on_create() override;
  void on_trigger_enter(Collider& other) override;
  void create_object();
  // Makes the objects and removes the spawner, as the player's coming near
  // does; a spawner fires once. False if it had fired already.
  bool fire();
  // Fires the armed spawners whose object is called `name` ("all": every
  // one) as if the player had come near; how many fired.
  static int fire_named(Scene& scene, std::string_view name);

 private:
  glm::vec3 place_of_next();
  bool fired_ = false;
};

}  // namespace fm
