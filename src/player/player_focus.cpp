// How the player's ant chooses the one object its actions apply to, and
// when it lets go of it: contacts, two short probes from the mandibles,
// taps on an ant, and turning or walking away.
#include <cmath>
#include <glm/geometric.hpp>

#include "brood/food_source.h"
#include "brood/grabable_object.h"
#include "brood/larva_brain.h"
#include "colony/ant_brain.h"
#include "colony/ant_queen_brain.h"
#include "nest/build_initiator.h"
#include "nest/dirt_block.h"
#include "platform/camera/camera.h"
#include "platform/core/layers.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/player_brain.h"
#include "player/player_movement.h"
#include "presentation/camera_manager.h"
#include "wildlife/insect_body_part.h"
#include "wildlife/insect_brain.h"

namespace fm {

namespace {
constexpr float probe_length = 2.1f;
constexpr float tap_focus_distance = 5.0f;
constexpr float dirt_focus_distance = 10.0f;
constexpr float insect_focus_distance = 18.0f;
constexpr float builder_focus_distance = 10.0f;
constexpr float turned_away_angle = 60.0f;  // degrees, inclusive
const glm::vec4 lit_green{0.0f, 1.0f, 0.0f, 1.0f};

// A null object counts as hidden, as it does in widget_shown below.
bool shown(const Object* o) { return o && o->is_active_self(); }
template <class T>
bool widget_shown(const Ref<T>& w) {
  return w && w->object().is_active_self();
}
template <class T>
void show_widget(const Ref<T>& widget, bool on) {
  if (T* w = widget.get()) w->object().set_active(on);
}
// Null when the manager, its current camera or that object's Camera component is absent; both
// callers then skip their camera work.
Camera* camera_of(const Ref<Camera_Manager>& manager) {
  Object* current = manager ? manager->get_current_camer() : nullptr;
  return current ? current->get_component<Camera>() : nullptr;
}
}  // namespace

// Records the focus and shows it on its button. The mandible button signals focus by its colour,
// the others by being active, and test_focus_loss reads the same two signs. The distance d becomes
// the limit at which calc_heading_angle lets go. With a null button the object is still stored,
// but test_focus_loss then returns early and does not release it.
void Player_Brain::set_on_focus_object(Object* obj, float d, Button* btn) {
  current_focus_button = btn;
  min_focus_distance = d;
  focused_object = obj;
  if (!btn) return;
  if (btn == mandibel_button.get()) {
    if (Image* image = btn->object().get_component<Image>()) image->color = lit_green;
  } else {
    btn->object().set_active(true);
  }
}

void Player_Brain::on_trigger_enter(Collider& other) { handle_contact(other); }

void Player_Brain::handle_contact(Collider& other) {
  if (mover && mover->is_stop) return;
  Object& target = other.object();
  if (&target == &object() || target.is_same_or_descendant_of(object())) return;
  const bool holding = static_cast<bool>(current_object_in_mandibuala);
  const bool has_queen = target.get_component<Ant_Queen_Brain>() != nullptr;
  if ((has_queen || target.get_component<Larva_Brain>()) && shown(grabable_panel.get()) && holding) {
    if (Button* consume = consume_button.get()) consume->set_label(has_queen ? "喂养女王" : "养 幼虫");
    feed_object = target;
  }
  auto* insect = target.get_component<Insect_Brain>();
  if (!widget_shown(interact_button) && !is_mandible_lit() && !is_grubing && target.get_component<Ant_Brain>() &&
      !insect) {
    set_on_focus_object(&target, minimal_focus_distance, interact_button.get());
  }
  if (is_mandible_lit() || widget_shown(interact_button) || is_grubing) return;
  Button* mandible = mandibel_button.get();
  // A wall block is dirt to bite although its tag is "environment": the
  // navigation mesh is built from that tag, and the wall must bar the way
  // until it is dug through.
  const bool dirt = target.tag == "dirt" || target.get_component<DirtBlock>();
  if (target.tag == "obj" || dirt || target.get_component<Grabable_Object>()) {
    set_on_focus_object(&target, dirt ? dirt_focus_distance : minimal_garb_distance, mandible);
  } else if (target.tag == "food_source") {
    set_on_focus_object(&target, minimal_eat_distance, mandible);
  } else if (insect) {
    if (!insect->enabled) return;
    if (Object* label = Enemey_txt.get()) label->set_active(true);
    set_on_focus_object(&target, insect_focus_distance, mandible);
  } else if (auto* limb = target.get_component<Insect_Body_Part>()) {
    if (limb->insect_main_body) set_on_focus_object(limb->insect_main_body.get(), minimal_garb_distance, mandible);
  } else if (target.tag == "builder") {
    set_on_focus_object(&target, builder_focus_distance, mandible);
  } else if (target.get_component<Larva_Brain>() && holding) {
    show_widget(feed_button, true);
  }
}

void Player_Brain::probe_contacts() {
  PhysicsWorld& world = physics(scene());
  const glm::vec3 from = mandible_position();
  std::optional<RayHit> found = world.raycast(from, object().forward() - object().up(), probe_length);
  if (!found) {
    found = world.raycast(from, object().forward() + 0.5f * object().up(), probe_length,
                          layers::bit(layers::default_layer));
  }
  if (!found || !found->collider) return;
  hit = *found;
  // What lies in front of the mandibles is what the player means to bite:
  // it wins over a colony ant that only brushed past, as long as the
  // ant's panel is not open. In a crowded nest an ant is nearly always
  // touching.
  Object& ahead = found->collider->object();
  const bool ant_focus = current_focus_button && current_focus_button.get() == interact_button.get();
  const bool panel_open = intertact_panel && intertact_panel->is_active_self();
  if (ant_focus && !panel_open && !current_object_in_mandibuala && is_mandible_target(ahead)) end_focus();
  handle_contact(*found->collider);
}

bool Player_Brain::is_mandible_target(const Object& o) const {
  if (o.tag == "obj" || o.tag == "dirt" || o.tag == "food_source" || o.tag == "builder") return true;
  if (o.get_component<Grabable_Object>() || o.get_component<Insect_Body_Part>()) return true;
  const auto* insect = o.get_component<Insect_Brain>();
  return insect && insect->enabled;
}

void Player_Brain::check_for_screen_touch() {
  Input& input = scene().system<Input>();
  if (!input.pointer_pressed() || input.pointer_over_interface()) return;
  if (glm::length(input.joystick("Joystick")) != 0.0f || is_mandible_lit()) return;
  Camera* camera = camera_of(camera_manager);
  if (!camera) return;
  const Ray ray = camera->screen_point_to_ray(input.pointer_position());
  // Only the ants layer is tested, so ground in front of an ant does not stop the tap.
  const auto found = physics(scene()).raycast(ray.origin, ray.direction, 1.0e6f, layers::bit(layers::ants));
  if (!found || !found->collider) return;
  Object& tapped = found->collider->object();
  Object* ant = &tapped;
  if (!ant->get_component<Ant_Brain>()) return;
  // The focus has to be set before the next call, which reads focused_object to fill the panel.
  set_on_focus_object(ant, tap_focus_distance, interact_button.get());
  interact_button_clicked(interact_txt.get());
}

void Player_Brain::update_enemy_display() {
  Object* focus = focused_object.get();
  Insect_Brain* insect = focus ? focus->get_component<Insect_Brain>() : nullptr;
  Object* label = Enemey_txt.get();
  if (!label) return;
  // Runs on the current focus, so the label disappears once the insect is disabled or the focus
  // moves to something else.
  if (!insect || !insect->enabled) {
    label->set_active(false);
    return;
  }
  if (Camera* camera = camera_of(camera_manager)) {
    const glm::vec3 at = camera->world_to_screen(focus->position());
    if (auto* widget = label->get_component<Widget>()) widget->set_screen_position({at.x, at.y});
  }
  if (Image* bar = enemy_bar.get()) bar->fill_amount = insect->health_level;
  label->set_active(true);
}

// Keeps the feeding target only within min_focus_distance, which belongs to the latest focus and
// so varies with it: at 4, a larva 3.9 away stays and one at 4.0 is dropped. Dropping it also
// returns the consume button to its eating label.
void Player_Brain::track_feed_target() {
  if (feed_object && glm::distance(feed_object->position(), mandible_position()) < min_focus_distance) return;
  feed_object.reset();
  if (widget_shown(consume_button)) consume_button->set_label("吃");
}

void Player_Brain::test_focus_loss() {
  Button* button = current_focus_button.get();
  if (!button) return;
  const bool engaged = button == mandibel_button.get() ? is_mandible_lit() : button->object().is_active_self();
  if (!engaged) return;
  Object* focus = focused_object.get();
  // A focus that no longer exists skips the geometry test and is ended at once.
  if (focus && !calc_heading_angle(*focus)) return;
  end_focus();
}

void Player_Brain::end_focus() {
  Button* button = current_focus_button.get();
  focused_object.reset();
  if (Object* m = interact_marker.get()) fm::destroy(*m);
  interact_marker.reset();
  // While something is held, the focus button and the grab panel keep their state and
  // current_focus_button stays set. test_focus_loss may then come here repeatedly, which is why
  // each step tolerates references that are already empty.
  const bool holding = static_cast<bool>(current_object_in_mandibuala);
  if (!holding && button) {
    if (button == mandibel_button.get()) {
      if (Image* image = button->object().get_component<Image>()) image->color = oldcolor;
    } else {
      button->object().set_active(false);
    }
    current_focus_button.reset();
  }
  if (Object* panel = intertact_panel.get()) panel->set_active(false);
  show_widget(get_ants_for_grubing_button, false);
  if (!holding) {
    show_widget(consume_button, false);
    if (Object* panel = grabable_panel.get()) panel->set_active(false);
  }
}

bool Player_Brain::calc_heading_angle(const Object& target) const {
  const glm::vec3 from = mandible_position();
  const glm::vec3 to = target.position() - from;
  const float length = glm::length(to);
  if (length > 1e-6f) {
    const float cosine = glm::clamp(glm::dot(glm::normalize(object().forward()), to / length), -1.0f, 1.0f);
    const float angle = glm::degrees(std::acos(cosine));
    const bool keeps_focus_when_turned = target.get_component<Build_Initiator>() || target.get_component<DirtBlock>() ||
                                         target.get_component<Food_Source>() || target.get_component<Ant_Brain>();
    if (!keeps_focus_when_turned && angle >= turned_away_angle) return true;
  }
  return length >= min_focus_distance;
}

}  // namespace fm
