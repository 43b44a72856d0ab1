#include "nest/nest_camer_mover.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "colony/ant_colony.h"
#include "colony/ant_queen_brain.h"
#include "gameflow/data_manager.h"
#include "nest/build_initiator.h"
#include "nest/build_panel.h"
#include "nest/chamber.h"
#include "nest/nest_info.h"
#include "platform/camera/camera.h"
#include "platform/content/type_builder.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace fm {

FM_COMPONENT(Nest_Camer_Mover) {
  type.field("zoom_speed", &Nest_Camer_Mover::zoom_speed)
      .field("marker", &Nest_Camer_Mover::marker)
      .field("label_queen", &Nest_Camer_Mover::label_queen)
      .field("label_larva", &Nest_Camer_Mover::label_larva)
      .field("btn_delte", &Nest_Camer_Mover::btn_delte)
      .field("colony", &Nest_Camer_Mover::colony)
      .field("build_panel", &Nest_Camer_Mover::build_panel)
      .field("map_dot", &Nest_Camer_Mover::map_dot)
      .operation("move_right", &Nest_Camer_Mover::move_right)
      .operation("move_left", &Nest_Camer_Mover::move_left)
      .operation("move_up", &Nest_Camer_Mover::move_up)
      .operation("move_down", &Nest_Camer_Mover::move_down)
      .operation("zoom_in", &Nest_Camer_Mover::zoom_in)
      .operation("zoom_out", &Nest_Camer_Mover::zoom_out)
      .operation("remove_marker", &Nest_Camer_Mover::remove_marker)
      .operation("resetnestchmaber", &Nest_Camer_Mover::resetnestchmaber)
      .operation("resetqueen", &Nest_Camer_Mover::resetqueen)
      .operation("delete", &Nest_Camer_Mover::delete_chamber);
}

namespace {
constexpr float pan_limit = 100.0f;  // metres from where the view was opened
constexpr float pan_speed = 100.0f;  // metres per second of drag
constexpr float button_zoom = 4.0f;  // metres per press
// The buttons lower the camera at most to a little above the caves' floors
// and raise it until the whole nest is a small map: past either end the
// view would look through the floor or at nothing.
constexpr float lowest_below_opening = 40.0f, highest_above_opening = 60.0f;
constexpr float min_field_of_view = 10.0f, max_field_of_view = 60.0f;
constexpr float wheel_zoom = 4.0f;  // degrees of field of view per wheel click
}  // namespace

void Nest_Camer_Mover::on_create() {
  if (!is_moving) start_pos = object().position();
  if (!camera_my) camera_my = Ref<Camera>(object().get_component<Camera>());
  if (!colony) colony = Ref<AntColony>(scene().find_component<AntColony>());
  if (Build_Panel* panel = build_panel.get()) panel->hide();
  // The nest screen, loaded after the nest camera, holds the delete button.
  if (!btn_delte) {
    Object* button = scene().find("Nest screen/Delete", true);
    btn_delte = Ref<Button>(button ? button->get_component<Button>() : nullptr);
  }
  if (Button* b = btn_delte.get()) b->interactable = false;
  show_labels(false);
  read_sandbox_flag();
}

// The labels belong to the view: over the player's camera they would mark
// places nobody sees.
void Nest_Camer_Mover::show_labels(bool shown) {
  if (Text* l = label_queen.get()) l->object().set_active(shown);
  if (Text* l = label_larva.get()) l->object().set_active(shown);
}

// Read when it is needed: the world generator sets it a moment after the
// scene starts, later than any fixed wait here could know.
void Nest_Camer_Mover::read_sandbox_flag() {
  Object* saver = scene().find("Saver", true);
  auto* data = saver ? saver->get_component<Data_Manager>() : nullptr;
  // Without the object or its Data_Manager the game counts as no sandbox.
  is_sandbox = data && data->is_sandbox_mode != 0 ? 1 : 0;
}

void Nest_Camer_Mover::prepare_mover() {
  if (!is_moving) {
    is_moving = true;
    start_pos = object().position();
    // The rig opens the view before the camera's first frame has created it.
    if (!camera_my) camera_my = Ref<Camera>(object().get_component<Camera>());
    read_sandbox_flag();
    if (Object* m = marker.get()) {
      target_queen = Ref<Object>(&scene().instantiate(*m));
      target_larva = Ref<Object>(&scene().instantiate(*m));
    }
    set_marker_pos();
    if (Object* dot = map_dot.get(); dot && camera_my) dots_.show(scene(), *dot, colony.get(), *camera_my);
    update_label_pos();
    return;
  }
  object().set_position(start_pos);
  if (Object* q = target_queen.get()) destroy(*q);
  if (Object* l = target_larva.get()) destroy(*l);
  remove_marker();
  dots_.hide();
  show_labels(false);
  is_moving = false;
  target_queen = nullptr;
  target_larva = nullptr;
}

// Copies the places once. The markers do not follow a moving queen until this is called again.
void Nest_Camer_Mover::set_marker_pos() {
  AntColony* c = colony.get();
  if (!c) return;
  if (Object* q = target_queen.get(); q && c->ant_queen) q->set_position(c->ant_queen->position());
  if (Object* l = target_larva.get(); l && c->food_chamber) l->set_position(c->food_chamber->position());
}

bool Nest_Camer_Mover::check_pos_limits(glm::vec3 new_pos) const {
  return glm::distance(new_pos, start_pos) <= pan_limit;
}

void Nest_Camer_Mover::move_by(glm::vec3 step) {
  // Scaled by the frame time to keep the speed independent of the frame rate: a frame of 0.02 s
  // moves 2 m.
  const glm::vec3 next = object().position() + step * pan_speed * scene().clock().frame_time();
  // A step past the limit is dropped whole, not shortened to end on it.
  if (check_pos_limits(next)) object().set_position(next);
}

void Nest_Camer_Mover::move_right() { move_by({1, 0, 0}); }
void Nest_Camer_Mover::move_left() { move_by({-1, 0, 0}); }
void Nest_Camer_Mover::move_up() { move_by({0, 0, 1}); }
void Nest_Camer_Mover::move_down() { move_by({0, 0, -1}); }
void Nest_Camer_Mover::zoom_in() {
  if (object().position().y + button_zoom <= start_pos.y + highest_above_opening)
    object().translate({0, button_zoom, 0});
}
void Nest_Camer_Mover::zoom_out() {
  if (object().position().y - button_zoom >= start_pos.y - lowest_below_opening)
    object().translate({0, -button_zoom, 0});
}

void Nest_Camer_Mover::remove_marker() {
  if (Object* m = current_marker.get()) destroy(*m);
  current_marker = nullptr;
}

void Nest_Camer_Mover::resetnestchmaber() {
  if (AntColony* c = colony.get(); c && c->food_chamber) c->food_chamber->set_position(current_hit_pos);
  // Brings the food marker to the chamber's new place.
  set_marker_pos();
  remove_marker();
}

void Nest_Camer_Mover::resetqueen() {
  AntColony* c = colony.get();
  // The marker is put on the chosen place directly. set_marker_pos() would read the queen's own
  // position, which may still be the old one.
  if (Object* q = target_queen.get()) q->set_position(current_hit_pos);
  Object* queen = c ? c->ant_queen.get() : nullptr;
  if (auto* brain = queen ? queen->get_component<Ant_Queen_Brain>() : nullptr) {
    // If the view has no queen marker, the stored position is used instead.
    brain->call_for_new_queen_pos(target_queen ? target_queen->position() : current_hit_pos);
  }
  remove_marker();
}

void Nest_Camer_Mover::delete_chamber() {
  // The selection marker goes even when the cave turns out to stay; the selection itself is kept
  // in that case.
  remove_marker();
  Object* cave = current_selcted_chamber.get();
  if (!cave) return;
  // Only an open end can go: a cave something was built onto holds the nest together.
  if (!is_end_chamber()) {
    log_warning("nest view: '", cave->name, "' is not an end cave and stays");
    return;
  }
  AntColony* c = colony.get();
  if (Nest_Info* registry = c ? c->nest_info.get() : nullptr) {
    auto& list = registry->chmaber_list;
    // Taken out of the registry before the cave is destroyed, so the list keeps no reference to
    // it. References are compared by the object they lead to, and duplicates go as well.
    list.erase(std::remove_if(list.begin(), list.end(), [cave](const Ref<Object>& r) { return r.get() == cave; }),
               list.end());
  }
  destroy(*cave);
  current_selcted_chamber = nullptr;
  // Nothing is selected any more, so there is nothing to delete until the next tap.
  if (Button* b = btn_delte.get()) b->interactable = false;
}

// A cave is an end as long as a direct child named "Dock_out_1" still holds a "Build_Starter". The
// names must match exactly, so renaming them in content makes its caves undeletable.
bool Nest_Camer_Mover::is_end_chamber() const {
  const Object* cave = current_selcted_chamber.get();
  if (!cave) return false;
  for (const Object* dock : cave->children()) {
    if (dock->name != "Dock_out_1") continue;
    for (const Object* starter : dock->children()) {
      // A starter already asked to be destroyed may still be among the children, but its dock no
      // longer counts as free.
      if (starter->name == "Build_Starter" && !starter->is_destroy_requested()) return true;
    }
  }
  return false;
}

void Nest_Camer_Mover::update_label_pos() {
  const Camera* camera = camera_my.get();
  if (!camera) return;
  const glm::vec2 screen_size = camera->screen_size();
  const auto place = [camera, screen_size](Text* label, Object* target) {
    if (!label || !target) return;
    const glm::vec3 screen = camera->world_to_screen(target->position());
    const bool in_view = screen.z > 0.0f && screen.x >= 0.0f && screen.y >= 0.0f && screen.x <= screen_size.x &&
                         screen.y <= screen_size.y;
    label->object().set_active(in_view);
    // Just above its marker, so that the marked queen or store stays in
    // sight, and moved in from the screen's edges so that it reads whole.
    const glm::vec2 half = label->screen_rect().size() * 0.5f;
    const glm::vec2 at{screen.x, screen.y + 2.0f * half.y};
    label->set_screen_position(glm::clamp(at, half, glm::max(screen_size - half, half)));
  };
  place(label_queen.get(), target_queen.get());
  place(label_larva.get(), target_larva.get());
}

void Nest_Camer_Mover::pinch(glm::vec2 p0, glm::vec2 m0, glm::vec2 p1, glm::vec2 m1) {
  Camera* camera = camera_my.get();
  if (!camera) return;
  // Taking each finger's movement off its position gives the distance of the last frame. Fingers
  // now 200 pixels apart that each moved 10 outwards were 180 apart: (180 - 200) * 0.3 narrows the
  // field of view by 6 degrees, which zooms in.
  const float before = glm::length((p0 - m0) - (p1 - m1));
  const float now = glm::length(p0 - p1);
  camera->field_of_view =
      std::clamp(camera->field_of_view + (before - now) * zoom_speed, min_field_of_view, max_field_of_view);
}

// The cave is what a delete removes; the place is the piece that was hit,
// since a scene cave's own object stands at the world's origin.
void Nest_Camer_Mover::select(Object& cave, const Object& piece) {
  remove_marker();
  current_hit_pos = piece.position();
  if (Object* m = marker.get()) current_marker = Ref<Object>(&scene().instantiate(*m, current_hit_pos, m->rotation()));
  current_selcted_chamber = Ref<Object>(&cave);
  if (Button* b = btn_delte.get()) b->interactable = is_end_chamber();
}

void Nest_Camer_Mover::tap(glm::vec2 screen) {
  Camera* camera = camera_my.get();
  if (!camera) return;
  const Ray ray = camera->screen_point_to_ray(screen);
  // Markers first: the view draws caves without their roofs, so a marker
  // seen inside a chamber must not be hidden by the roof it is seen through.
  auto hit = physics(scene()).raycast(ray.origin, ray.direction, 1e6f, layer_mask({"builder"}));
  if (!hit) hit = physics(scene()).raycast(ray.origin, ray.direction, 1e6f, layer_mask({"nest", "builder"}));
  if (!hit || !hit->collider) return;
  Object& hit_object = hit->collider->object();
  // In a normal game too: the cave comes closed, and the colony digs it open.
  if (auto* starter = hit_object.get_component_in_parent<Build_Initiator>()) {
    read_sandbox_flag();
    if (Build_Panel* panel = build_panel.get()) {
      panel->object().set_active(true);
      starter->show_build_panel(*panel);
    }
    return;
  }
  if (hit_object.layer() != layers::nest) return;
  // A cave is drawn in pieces; the cave is the piece's owner with a Chamber.
  auto* chamber = hit_object.get_component_in_parent<Chamber>();
  select(chamber ? chamber->object() : hit_object, hit_object);
}

void Nest_Camer_Mover::drag(glm::vec2 m) {
  if (m.x < 0)
    move_right();
  else if (m.x > 0)
    move_left();
  if (m.y < 0)
    move_up();
  else if (m.y > 0)
    move_down();
}

void Nest_Camer_Mover::wheel(float clicks) {
  Camera* camera = camera_my.get();
  if (!camera || clicks == 0.0f) return;
  camera->field_of_view = std::clamp(camera->field_of_view - clicks * wheel_zoom, min_field_of_view, max_field_of_view);
}

void Nest_Camer_Mover::tick() {
  if (!is_moving) return;
  update_label_pos();
  const Input& input = scene().system<Input>();
  const auto& touches = input.touches();
  if (touches.size() == 2) pinch(touches[0].position, touches[0].delta, touches[1].position, touches[1].delta);
  if (!touches.empty()) {
    if (touches[0].phase == TouchPhase::moved) drag(touches[0].delta);
  } else if (input.mouse_button(1) && !input.pointer_pressed()) {
    const glm::vec2 m{input.axis("Mouse X"), input.axis("Mouse Y")};
    if (m != glm::vec2(0.0f)) drag(m);
  }
  wheel(input.mouse_wheel());
  if (input.pointer_pressed() && !input.pointer_over_interface()) tap(input.pointer_position());
  if (Camera* camera = camera_my.get()) dots_.update(*camera);
}

}  // namespace fm
