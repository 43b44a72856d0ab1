#include "nest/dirt_block.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "nest/chamber.h"
#include "platform/content/type_builder.h"
#include "platform/core/event_log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/navigation/navigation_link.h"
#include "platform/physics/rigid_body.h"
#include "platform/text/number_text.h"

namespace fm {

FM_COMPONENT(DirtBlock) {
  type.field("gub_direction", &DirtBlock::gub_direction)
      .field("end_pos", &DirtBlock::end_pos)
      .field("dirt_pice", &DirtBlock::dirt_pice)
      .field("plug", &DirtBlock::plug)
      .operation("grub", &DirtBlock::grub);
}

void DirtBlock::on_create() { start_pos = glm::dot(dig_direction(), object().position()); }

glm::vec3 DirtBlock::dig_direction() const { return object().rotation() * gub_direction; }

float DirtBlock::target_projection() const {
  // One unit short of the end anchor along the digging direction.
  const glm::vec3 direction = dig_direction();
  // Without an anchor the target lies one unit behind the block itself, so the first grub() digs
  // it through.
  const glm::vec3 end = end_pos ? end_pos->position() : object().position();
  return glm::dot(direction, end - direction);
}

void DirtBlock::grub() {
  const glm::vec3 direction = dig_direction();
  const float target = target_projection();
  object().set_position(object().position() + direction * (target - start_pos) * 0.1f);
  shrink_plug();
  const float current = glm::dot(direction, object().position());
  Object* holder = object().parent();
  Object* cave = holder ? holder->parent() : nullptr;
  if (current >= target) {
    if (auto* chamber = cave ? cave->get_component<Chamber>() : nullptr) chamber->remove_wall(&object());
  } else if (auto* link = cave ? cave->get_component<NavigationLink>() : nullptr) {
    // The walkable floor follows the wall, so that the next digger called
    // walks up to where the wall stands now.
    link->rebuild();
  }
  event_log(scene()).post("wall dug", wall_name() + " " + number_text(get_build_process()) + "%");
  generate_dirt_blocks(30);
}

// The cave's name with the block's: "Closed cave/Wall".
std::string DirtBlock::wall_name() const {
  const Object* holder = object().parent();
  const Object* cave = holder ? holder->parent() : nullptr;
  return cave ? cave->name + "/" + object().name : object().name;
}

float DirtBlock::get_build_process() const {
  const float target = target_projection();
  // With no way to go the wall counts as dug, which also avoids dividing by zero.
  if (target == start_pos) return 100.0f;
  const float current = glm::dot(dig_direction(), object().position());
  // Halves go to the even neighbour, as the progress readout always has.
  return std::nearbyint((current - start_pos) / (target - start_pos) * 100.0f);
}

float DirtBlock::dug_share() const {
  const float target = target_projection();
  if (target == start_pos) return 1.0f;
  return std::clamp((glm::dot(dig_direction(), object().position()) - start_pos) / (target - start_pos), 0.0f, 1.0f);
}

void DirtBlock::dig_to(float share) {
  const glm::vec3 direction = dig_direction();
  const float wanted = start_pos + (target_projection() - start_pos) * std::clamp(share, 0.0f, 1.0f);
  object().set_position(object().position() + direction * (wanted - glm::dot(direction, object().position())));
  shrink_plug();
}

// The plug loses up to two thirds of its face as the dig goes on, so a
// digger sees the wall give way.
void DirtBlock::shrink_plug() {
  Object* drawn = plug.get();
  if (!drawn) return;
  // Taken before the first shrink, so that later steps scale the original size and do not multiply
  // up.
  if (plug_scale_ == glm::vec3(0.0f)) plug_scale_ = drawn->local_scale();
  const float done = std::clamp(get_build_process() / 100.0f, 0.0f, 1.0f);
  // Half way the face has 0.675 of its width and height, at the end 0.35; the depth stays.
  const float face = 1.0f - 0.65f * done;
  drawn->set_local_scale({plug_scale_.x * face, plug_scale_.y * face, plug_scale_.z});
}

void DirtBlock::generate_dirt_blocks(int n) {
  Object* piece_template = dirt_pice.get();
  if (!piece_template) return;
  Random& random = scene().random();
  const glm::vec3 at = object().position() - object().forward() * 2.0f;
  for (int i = 0; i < n; ++i) {
    Object& piece = scene().instantiate(*piece_template, at, piece_template->rotation());
    piece.set_local_scale(piece.local_scale() * random.range(0.1f, 0.5f));
    if (auto* body = piece.get_component<RigidBody>()) {
      body->is_kinematic = false;
      body->use_gravity = true;
    }
  }
}

}  // namespace fm
