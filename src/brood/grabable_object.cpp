#include "brood/grabable_object.h"

#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"

namespace fm {

FM_COMPONENT(Grabable_Object) {
  type.field("is_reservated", &Grabable_Object::is_reservated)
      .field("is_food", &Grabable_Object::is_food)
      .field("type", &Grabable_Object::type)
      .field("piece_name", &Grabable_Object::piece_name)
      .field("mandibeloffset", &Grabable_Object::mandibeloffset)
      .field("icon", &Grabable_Object::icon)
      .field("enegy_amount", &Grabable_Object::enegy_amount)
      .field("protein_amout", &Grabable_Object::protein_amout);
}

void Grabable_Object::on_create() {
  body = object().get_component<RigidBody>();
  // Its own mesh collider when it has one; any collider otherwise.
  Collider* mesh = object().get_component<MeshCollider>();
  // A mesh collider is preferred even when the object carries other colliders too; with no
  // collider at all, col ends up null.
  col = mesh ? mesh : object().get_component<Collider>();
}

}  // namespace fm
