// The action buttons of the player's ant and the timed routines behind them.
#include <glm/geometric.hpp>

#include "brood/carrying_object.h"
#include "brood/food_source.h"
#include "brood/grabable_object.h"
#include "brood/larva_brain.h"
#include "brood/pheromon.h"
#include "colony/animator_object.h"
#include "colony/ant_colony.h"
#include "nest/build_initiator.h"
#include "nest/build_panel.h"
#include "nest/dirt_block.h"
#include "platform/core/event_log.h"
#include "platform/core/layers.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/text/number_text.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/grabbable_panel.h"
#include "player/player_brain.h"
#include "player/player_movement.h"
#include "wildlife/insect_brain.h"

namespace fm {

namespace {
// A press 0.3 s after the last one counts as quick, one after 0.5 s does not.
constexpr float quick_repeat_window = 0.4f;  // seconds of the fixed-step clock, inclusive
constexpr float food_chamber_reach = 8.0f;   // a piece put down this near the food chamber is stored

template <class T>
void show_widget(const Ref<T>& widget, bool shown) {
  if (T* w = widget.get()) w->object().set_active(shown);
}
void show_object(const Ref<Object>& object, bool shown) {
  if (Object* o = object.get()) o->set_active(shown);
}
void hang_still(Object& held) {
  if (auto* body = held.get_component<RigidBody>()) {
    body->use_gravity = false;
    body->is_kinematic = true;
  }
}
std::string name_of(const Object* o) { return o ? o->name : std::string("nothing"); }
// A carcass the colony's ants carry goes where they take it.
bool carried_by_ants(const Object& o) {
  const auto* carcass = o.get_component<Carrying_Object>();
  return carcass && !carcass->carryier_ant.empty();
}

Collider* solid_of(const Object& o) {
  for (Collider* c : o.get_components<Collider>()) {
    if (!c->is_trigger) return c;
  }
  return nullptr;
}

// Whether the piece, moved to `at`, would be inside something solid (the
// ant's own capsule included: a piece let go into it pins the ant).
bool inside_a_solid(Scene& scene, const Object& piece, const Collider& body, const glm::vec3& at) {
  const Bounds bounds = body.bounds();
  const glm::vec3 centre = bounds.center() - piece.position() + at;
  for (Collider* c : physics(scene).overlap_box(centre, bounds.extents() * 0.9f)) {
    if (!c->is_trigger && !c->object().is_same_or_descendant_of(piece)) return true;
  }
  return false;
}

// The mandibles reach past the ant's head, into an apple or a wall it is
// pressed against. A piece let go there is thrown out against the ant;
// it goes down at the nearest free place round the ant instead.
void put_clear_of_solids(Object& piece, const Object& player) {
  Collider* body = solid_of(piece);
  if (!body || !inside_a_solid(*player.scene(), piece, *body, piece.position())) return;
  const float reach = 0.5f + glm::length(body->bounds().extents());
  const glm::vec3 at =
      player.position() + glm::vec3(0.0f, std::max(piece.position().y - player.position().y, 0.2f), 0.0f);
  const glm::vec3 places[] = {at - player.forward() * reach, at + player.right() * reach, at - player.right() * reach,
                              player.position() + player.up() * (1.0f + reach)};
  for (const glm::vec3& place : places) {
    if (!inside_a_solid(*player.scene(), piece, *body, place)) {
      piece.set_position(place);
      return;
    }
  }
}
}  // namespace

void Player_Brain::let_go_of_what_ants_carry() {
  Object* held = current_object_in_mandibuala.get();
  if (held && carried_by_ants(*held)) drop_held();
}

void Player_Brain::mandibel_button_clicked() {
  if (dead_) return;
  const float t = scene().clock().fixed_time();
  const bool quick = t - prev_timer_clicked <= quick_repeat_window;
  prev_timer_clicked = t;
  if ((mover && mover->is_stop) || !is_mandible_lit()) {
    play(quick ? "attack0" : "attack");
    lock(true);
    start_routine(grab_empty(quick ? 1.0f : 0.7f));
    return;
  }
  lock(true);
  Object* focus = focused_object.get();
  Insect_Brain* insect = focus ? focus->get_component<Insect_Brain>() : nullptr;
  if (current_object_in_mandibuala) {
    play("attack");
    start_routine(release(0.5f));
  } else if (insect && insect->enabled) {
    play(quick ? "attack0" : "attack");
    start_routine(attack(quick ? 1.0f : 2.0f));
  } else if (focus && focus->get_component<Food_Source>()) {
    play("eat");
    start_routine(eat(4.0f));
  } else if (DirtBlock* block = focus ? focus->get_component<DirtBlock>() : nullptr) {
    play("eat");
    is_grubing = true;
    show_widget(get_ants_for_grubing_button, true);
    show_widget(txt_build_progress, true);
    if (Text* progress = txt_build_progress.get())
      progress->text = number_text(block->get_build_process()) + "% 完成度";
    make_dust();
    start_routine(grub(4.0f));
  } else if (Build_Initiator* site = focus ? focus->get_component<Build_Initiator>() : nullptr) {
    open_build_panel(*site);
  } else {
    play("attack");
    start_routine(grab(0.5f));
    if (auto* grabable = focus ? focus->get_component<Grabable_Object>() : nullptr) show_held_food(*grabable);
  }
}

void Player_Brain::show_held_food(Grabable_Object& grabable) {
  show_object(grabable_panel, true);
  if (Grabbable_Panel* panel = grabable_panel ? grabable_panel->get_component<Grabbable_Panel>() : nullptr)
    panel->show_object_info(&grabable);
  if (Button* feed = feed_button.get()) feed->set_label("吃");
  if (grabable.enegy_amount > 0.0f || grabable.protein_amout > 0.0f) show_widget(consume_button, true);
}

void Player_Brain::consume_button_clicked() {
  if (dead_) return;
  if (Button* b = consume_button.get()) b->interactable = false;
  lock(true);
  play("eat");
  start_routine(consume_food());
}

void Player_Brain::lay_egg_btn_clicked() {
  if (dead_) return;
  play("hit");
  if (enegy_level > 0.5f)
    start_routine(lay_egg(3.0f));
  else
    show_info_diag("Your energy level is to low. Eat some food to lay an egg.");
}

void Player_Brain::fly_button_clicked() {
  if (dead_) return;
  if (Player_Movement* m = mover.get()) m->fly_up();
  event_log(scene()).post("player flew up");
}

void Player_Brain::pheromon_button_clicked() { start_routine(set_pheromon(0.4f, "")); }

void Player_Brain::build() {
  is_grubing = true;
  make_dust();
  start_routine(grub(4.0f));
}

// No routine starts: the ant stands still until the panel is closed or the
// build begins, and the marker stays where it is.
void Player_Brain::open_build_panel(Build_Initiator& site) {
  Build_Panel* panel = build_panel ? build_panel->get_component<Build_Panel>() : nullptr;
  show_object(build_panel, true);
  play("eat");
  if (panel) site.show_build_panel(*panel);
  site.player = object();
  focused_object.reset();
  event_log(scene()).post("player opened the build panel", site.object().path());
}

void Player_Brain::disable_build_panel() {
  show_object(build_panel, false);
  lock(false);
}

// --- routines -------------------------------------------------------------------

Routine Player_Brain::grab_empty(float i) {
  play_bite_sound();
  co_await wait(i);
  lock(false);
  if (i == 1.0f) spray_acid();
  event_log(scene()).post("player bit", "nothing");
}

Routine Player_Brain::grab(float i) {
  play_bite_sound();
  co_await wait(i);
  lock(false);
  if (!current_object_in_mandibuala && focused_object && !carried_by_ants(*focused_object)) take_focus();
}

Routine Player_Brain::release(float i) {
  play_bite_sound();
  co_await wait(i);
  lock(false);
  drop_held();
}

Routine Player_Brain::eat(float i) {
  co_await wait(i);
  lock(false);
  Object* focus = focused_object.get();
  Food_Source* source = focus ? focus->get_component<Food_Source>() : nullptr;
  if (!current_object_in_mandibuala && source && source->food_piece) {
    hold_new(*source->food_piece);
    show_widget(pheromon_button, true);
    // A piece bitten off is food in the mouth, offered to eat or feed at
    // once as a piece picked up is.
    if (auto* grabable = current_object_in_mandibuala->get_component<Grabable_Object>()) show_held_food(*grabable);
    event_log(scene()).post("player bit a piece off", source->name);
  }
}

Routine Player_Brain::consume_food() {
  play_bite_sound();
  co_await wait(3.0f);
  lock(false);
  if (Object* held = current_object_in_mandibuala.get()) {
    play_sound_here("eat", 0.6f);
    auto* grabable = held->get_component<Grabable_Object>();
    if (grabable) grabable->enegy_amount -= grabable->enegy_amount * 0.5f;
    Larva_Brain* larva = feed_object ? feed_object->get_component<Larva_Brain>() : nullptr;
    if (larva) {
      larva->food += 1.0f;
      event_log(scene()).post("player fed", feed_object->name);
    } else if (!feed_object) {
      enegy_level = std::min(enegy_level + 0.5f, 1.0f);
      event_log(scene()).post("player ate", name_of(held));
    } else {
      event_log(scene()).post("player fed", feed_object->name);
    }
    held->set_local_scale(held->local_scale() - held->local_scale() * 0.5f);
    if (grabable && grabable->enegy_amount <= 0.25f) {
      play("attack");
      if (AntColony* c = colony.get()) c->remove_food_from_colony(held);
      start_routine(release(0.5f));
    }
    if (Grabbable_Panel* panel = grabable_panel ? grabable_panel->get_component<Grabbable_Panel>() : nullptr)
      panel->show_object_info(grabable);
  }
  if (Button* b = consume_button.get()) b->interactable = true;
}

Routine Player_Brain::attack(float i) {
  co_await wait(i);
  play_bite_sound();
  const int r = scene().random().range(0, 3);
  Object* focus = focused_object.get();
  if (Insect_Brain* insect = focus ? focus->get_component<Insect_Brain>() : nullptr; insect && r == 2) {
    insect->recieve_damage(0.1f);
    event_log(scene()).post("player hit", focus->name);
  }
  if (i == 1.0f) spray_acid();
  lock(false);
}

Routine Player_Brain::grub(float i) {
  play_bite_sound();
  co_await wait(i);
  lock(false);
  is_grubing = false;
  if (Object* effect = current_effect.get()) fm::destroy(*effect);
  current_effect.reset();
  if (!current_object_in_mandibuala) {
    Object* focus = focused_object.get();
    if (DirtBlock* block = focus ? focus->get_component<DirtBlock>() : nullptr) {
      block->grub();
      play_sound_here("dig", 0.7f);
      event_log(scene()).post("player dug", focus->name);
      if (dirt_piece) hold_new(*dirt_piece);
    }
  }
  show_widget(txt_build_progress, false);
  show_widget(get_ants_for_grubing_button, false);
}

Routine Player_Brain::lay_egg(float i) {
  co_await wait(i);
  lock(false);
  if (!egg_prefab) co_return;
  scene().instantiate(*egg_prefab, egg_place(), glm::quat(1, 0, 0, 0));
  play_sound_here("lay", 0.7f);
  event_log(scene()).post("player laid an egg");
}

// An egg has no body of its own to fall with, and the larva it becomes
// lies where it was: it is laid on the floor behind the queen, where her
// abdomen ends, as the colony's queen lays hers.
glm::vec3 Player_Brain::egg_place() const {
  constexpr float behind = 1.2f;
  constexpr float search_above = 1.0f;
  constexpr float search_below = 3.0f;
  constexpr float egg_half_height = 0.15f;
  const glm::vec3 body = animator_queen ? animator_queen->object().position() : object().position();
  const glm::vec3 above = body - object().forward() * behind + object().up() * search_above;
  const uint32_t solids = layers::default_raycast_mask & ~layers::bit(layers::ants) & ~layers::bit(layers::pheromone);
  const auto floor = physics(scene()).raycast(above, -object().up(), search_above + search_below, solids);
  if (!floor || floor->collider->object().is_same_or_descendant_of(object()))
    return object().position() + object().up() * egg_half_height;
  return floor->point + floor->normal * egg_half_height;
}

Routine Player_Brain::set_pheromon(float i, std::string info) {
  co_await wait(i);
  create_perhomon(object().position(), info);
}

void Player_Brain::create_perhomon(glm::vec3, const std::string&) {
  const bool to_point = current_destination_index != 0;
  const Ref<Object>& source = to_point ? pheromon2 : pheromon;
  if (!source) return;
  Object& made = scene().instantiate(*source, object().position(), glm::quat(1, 0, 0, 0));
  if (Pheromon* marker_of = made.get_component<Pheromon>()) {
    if (to_point && current_destination_index < static_cast<int>(dest_list.size()))
      marker_of->pointer_static = dest_list[static_cast<size_t>(current_destination_index)];
    else
      marker_of->pointer_direction = object().forward();
    marker_of->life_time = pheromon_life_time;
    marker_of->info = "";
  }
  event_log(scene()).post("player placed a marker",
                          to_point ? "to point " + std::to_string(current_destination_index) : "ahead");
}

// --- holding and dropping ------------------------------------------------------------

void Player_Brain::take_focus() {
  Object& taken = *focused_object;
  float offset = 0.0f;
  if (auto* grabable = taken.get_component<Grabable_Object>()) {
    grabable->is_reservated = true;
    offset = grabable->mandibeloffset;
    if (auto* larva = taken.get_component<Larva_Brain>()) larva->is_prefab = true;
  }
  // A stored piece taken up leaves the store; put down in the food chamber
  // again, it is stored again.
  if (AntColony* c = colony.get()) c->remove_food_from_colony(&taken);
  hang_still(taken);
  Object* anchor = mandibula_trans.get();
  taken.set_position(mandible_position() + object().forward() * offset);
  taken.set_up(object().up());
  taken.set_parent(anchor ? anchor : &object(), true);
  current_object_in_mandibuala = taken;
  play_sound_here("pick", 0.5f);
  event_log(scene()).post("player picked up", taken.name);
}

void Player_Brain::hold_new(Object& source_template) {
  Object* anchor = mandibula_trans.get();
  Object& made = scene().instantiate(source_template, mandible_position(), object().rotation());
  hang_still(made);
  made.set_parent(anchor ? anchor : &object(), true);
  current_object_in_mandibuala = made;
  play_sound_here("pick", 0.5f);
}

void Player_Brain::drop_held() {
  Object* held = current_object_in_mandibuala.get();
  if (!held) return;
  held->set_parent(nullptr, true);
  put_clear_of_solids(*held, object());
  auto* grabable = held->get_component<Grabable_Object>();
  if (grabable) grabable->is_reservated = false;
  if (auto* larva = held->get_component<Larva_Brain>()) larva->is_prefab = false;
  if (auto* body = held->get_component<RigidBody>()) {
    body->use_gravity = true;
    body->is_kinematic = false;
  }
  current_object_in_mandibuala.reset();
  play_sound_here("drop", 0.5f);
  if (Button* b = mandibel_button.get()) {
    if (Image* image = b->object().get_component<Image>()) image->color = oldcolor;
  }
  show_widget(consume_button, false);
  show_object(grabable_panel, false);
  // Food put down in the food chamber joins the colony's store, as a
  // forager's would, so that nest workers can take it to the larvae.
  AntColony* c = colony.get();
  const bool in_food_chamber =
      c && c->food_chamber && glm::distance(held->position(), c->food_chamber->position()) <= food_chamber_reach;
  if (grabable && grabable->is_food && in_food_chamber && c->add_food_to_colony(held)) {
    event_log(scene()).post("player stored food", grabable->piece_name);
  } else {
    event_log(scene()).post("player dropped", held->name);
  }
}

void Player_Brain::spray_acid() {
  if (!ant_acit_effect) return;
  Object& spray =
      scene().instantiate(*ant_acit_effect, object().position() + object().forward() * 1.5f, object().rotation());
  spray.set_forward(object().forward());
}

void Player_Brain::make_dust() {
  if (!dirt_effect) return;
  current_effect =
      scene().instantiate(*dirt_effect, mandible_position() + object().forward() * 0.5f, glm::quat(1, 0, 0, 0));
}

}  // namespace fm
