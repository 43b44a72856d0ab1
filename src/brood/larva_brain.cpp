#include "brood/larva_brain.h"

#include <glm/geometric.hpp>

#include "colony/ant_brain.h"
#include "colony/ant_colony.h"
#include "platform/camera/camera.h"
#include "platform/content/type_builder.h"
#include "platform/core/event_log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/graphics/model_renderer.h"
#include "platform/ui/text.h"
#include "player/info.h"
#include "presentation/camera_manager.h"

namespace fm {

FM_COMPONENT(Larva_Brain) {
  type.field("life_cycle", &Larva_Brain::life_cycle, in_range(0, 1e6))
      .field("life_timer", &Larva_Brain::life_timer, in_range(0, 1e6))
      .field("growth", &Larva_Brain::growth, in_range(0, 10))
      .field("growth_step", &Larva_Brain::growth_step, in_range(0, 1))
      .field("scale_step", &Larva_Brain::scale_step, in_range(0, 100))
      .field("food", &Larva_Brain::food, in_range(0, 1e6))
      .field("nearest_ant_distance", &Larva_Brain::nearest_ant_distance, in_range(0, 1e4))
      .field("is_prefab", &Larva_Brain::is_prefab)
      .field("colony", &Larva_Brain::colony)
      .field("species", &Larva_Brain::species)
      .field("queen_species", &Larva_Brain::queen_species)
      .field("male_species", &Larva_Brain::male_species)
      .field("txt_prefab", &Larva_Brain::txt_prefab)
      .field("player_ui", &Larva_Brain::player_ui)
      .field("player", &Larva_Brain::player)
      .field("camera_manager", &Larva_Brain::camera_manager)
      .field("msg_system", &Larva_Brain::msg_system);
}

void Larva_Brain::on_create() {
  // A copy of a stored template has no scene references of its own.
  if (!colony) colony = scene().find_component<AntColony>();
  if (!msg_system) msg_system = scene().find_component<Info>();
  if (!player) player = scene().find("player");
  if (!camera_manager) camera_manager = scene().find_component<Camera_Manager>();
  if (!player_ui && camera_manager) player_ui = scene().find("Player screen");
  if (AntColony* c = colony.get()) c->larva.emplace_back(&object());
  // Replaces a life_timer set in content, so the first growth step comes one full life_cycle after
  // creation.
  life_timer = life_cycle;
}

void Larva_Brain::on_destroy() {
  // Its own entry still reads as alive while the hook runs.
  if (AntColony* c = colony.get()) {
    remove_first(c->larva, &object());
    c->update_larva_list();
  }
}

void Larva_Brain::tick() {
  if (is_prefab) return;
  life_timer -= scene().clock().delta_time();
  if (life_timer <= 0.0f) {
    grow();
    // Set anew rather than added to, so a long frame gives one growth step and its overshoot is
    // dropped.
    life_timer = life_cycle;
  }
  update_label();
}

namespace {
constexpr float label_distance = 20.0f;  // the player's ant within this sees the label
constexpr glm::vec4 pupa_color{0.9f, 0.72f, 0.45f, 1.0f};
}  // namespace

void Larva_Brain::update_label() {
  Object* label = current_txt_marker.get();
  Text* text = label ? label->get_component<Text>() : nullptr;
  if (!text) return;
  const bool near = player && glm::distance(player->position(), object().position()) <= label_distance;
  Object* current = near && camera_manager ? camera_manager->get_current_camer() : nullptr;
  const Camera* camera = current ? current->get_component<Camera>() : nullptr;
  const glm::vec3 at = camera ? camera->world_to_screen(object().position()) : glm::vec3(0.0f);
  // Behind the camera a projected point lands mirrored on the screen.
  text->enabled = near && camera && at.z > 0.0f;
  if (!text->enabled) return;
  text->set_screen_position({at.x, at.y});
  // Cut to a whole number: 0.7 left shows as 0.
  text->text = "食物: " + std::to_string(static_cast<int>(food));
}

void Larva_Brain::make_label() {
  if (current_txt_marker || !txt_prefab) return;
  Object& label = scene().instantiate(*txt_prefab, player_ui.get());
  current_txt_marker = label;
  update_label();
}

// The amount is cut to a whole number before it is added, so 0.9 would add nothing. 1.0 adds 1,
// which lasts an empty larva four fed steps: 0.7, 0.4, 0.1, 0.
void Larva_Brain::get_feed(float amount) {
  food += static_cast<float>(static_cast<int>(amount));
  is_waiting_for_ant = false;
  event_log(scene()).post("larva fed");
}

void Larva_Brain::grow() {
  if (food > 0.0f) {
    food -= 0.3f;
    if (food <= 0.0f) food = 0.0f;
    growth += growth_step;
    object().set_local_scale(object().local_scale() + glm::vec3(scale_step));
  } else {
    // A call is answered by an ant on its errand; once that errand has
    // ended without food (the ant was called away, the piece went), the
    // larva calls again.
    is_waiting_for_ant = feeder && feeder->is_feeding(object());
    if (!is_waiting_for_ant) call_an_ant();
  }
  // The wait in Puppate is shorter than the default life_cycle of 10 seconds, so the larva is gone
  // before grow() could start the routine again.
  if (growth >= 1.0f) start_routine(Puppate());
  make_label();
}

void Larva_Brain::call_an_ant() {
  AntColony* c = colony.get();
  feeder = c ? c->call_nest_worker_to_feed(object(), nearest_ant_distance) : nullptr;
  is_waiting_for_ant = static_cast<bool>(feeder);
}

Routine Larva_Brain::Puppate() {
  event_log(scene()).post("larva pupated");
  // The cocoon's tan tells a pupa from the cream larvae in the brood pile.
  if (auto* look = object().get_component<ModelRenderer>()) look->color = pupa_color;
  co_await wait(5.0f);
  // Read after the wait, so food delivered to the pupa still counts. The float nearest to 1.3 lies
  // just below the double 1.3, so it yields a forager; 1.4 yields a queen.
  const bool queen = static_cast<double>(food) >= 1.3;
  Object* kind = queen ? queen_species.get() : species.get();
  if (kind) {
    Object& ant = scene().instantiate(*kind);
    ant.set_position(object().position());
    if (auto* brain = ant.get_component<Ant_Brain>()) {
      brain->caste = queen ? caste_nest_worker : caste_forager;
      if (AntColony* c = colony.get()) (queen ? c->queen_ant : c->fouragier_ant).emplace_back(brain);
      // Ant_Brain::tick() returns early until this is set, so an ant without it would stand still.
      brain->is_updating = true;
    }
  }
  event_log(scene()).post("ant emerged", queen ? "queen" : "forager");
  if (Info* info = msg_system.get()) info->Add_new_Message(4);
  // The label is an object of its own and no child of the larva, so destroying the larva would
  // leave it on the screen.
  if (Object* label = current_txt_marker.get()) destroy(*label);
  destroy(object());
}

}  // namespace fm
