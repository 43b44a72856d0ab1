#include "player/first_hint.h"

#include <algorithm>
#include <string>

#include "brood/food_source.h"
#include "brood/grabable_object.h"
#include "colony/ant_colony.h"
#include "platform/content/type_builder.h"
#include "platform/core/engine.h"
#include "platform/core/event_log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "player/player_brain.h"

namespace fm {

FM_COMPONENT(FirstHint) {
  type.field("seconds", &FirstHint::seconds)
      .field("preference_key", &FirstHint::preference_key)
      .field("tour_key", &FirstHint::tour_key)
      .field("steps", &FirstHint::steps)
      .field("player", &FirstHint::player)
      .field("step_text", &FirstHint::step_text)
      .field("tour", &FirstHint::tour)
      .field("home_z", &FirstHint::home_z)
      .operation("skip", &FirstHint::skip);
}

void FirstHint::on_create() {
  Engine* engine = scene().engine();
  hint_seen_ = engine && engine->preferences().get_int(preference_key, 0) == 1;
  done_ = engine ? std::clamp(engine->preferences().get_int(tour_key, 0), 0, static_cast<int>(step_count)) : 0;
  if (!player) player = scene().find_component<Player_Brain>(true);
  if (hint_seen_) {
    if (Text* own = object().get_component<Text>()) own->enabled = false;
  }
  if (done_ < step_count) show_step();
  hide_when_finished();
}

void FirstHint::tick() {
  if (!hint_seen_) {
    shown_for_ += scene().clock().frame_time();
    if (shown_for_ >= seconds) {
      hint_seen_ = true;
      if (Text* own = object().get_component<Text>()) own->enabled = false;
      if (Engine* engine = scene().engine()) {
        engine->preferences().set_int(preference_key, 1);
        engine->preferences().commit();
      }
    }
  }
  if (done_ < step_count && is_done(done_)) {
    event_log(scene()).post("tour step done", std::to_string(done_ + 1));
    ++done_;
    keep_progress();
    if (done_ < step_count) show_step();
  }
  hide_when_finished();
}

void FirstHint::skip() {
  if (done_ >= step_count) return;
  event_log(scene()).post("tour skipped", std::to_string(done_ + 1));
  done_ = step_count;
  keep_progress();
  hide_when_finished();
}

bool FirstHint::is_done(int step) {
  Player_Brain* brain = player.get();
  if (!brain) return false;
  Object* held = brain->current_object_in_mandibuala.get();
  const Grabable_Object* grabable = held ? held->get_component<Grabable_Object>() : nullptr;
  const bool holds_food = grabable && grabable->is_food;
  switch (step) {
    case walk_to_apple: {
      const Object* focus = brain->focused_object.get();
      return brain->is_mandible_lit() && focus && focus->get_component<Food_Source>();
    }
    case bite_apple:
      if (holds_food) piece_ = *held;
      return holds_food;
    case carry_home:
      if (holds_food) piece_ = *held;
      return holds_food && brain->object().position().z <= home_z;
    case store_food: {
      const AntColony* colony = brain->colony.get();
      Object* piece = piece_.get();
      if (!colony || !piece) return false;
      return std::any_of(colony->food.begin(), colony->food.end(),
                         [piece](const Ref<Object>& stored) { return stored.get() == piece; });
    }
    case open_ant_panel:
      return brain->intertact_panel && brain->intertact_panel->is_active_self();
    default:
      return true;
  }
}

void FirstHint::show_step() {
  const std::string text = static_cast<size_t>(done_) < steps.size() ? steps[static_cast<size_t>(done_)] : "";
  if (Text* t = step_text.get()) t->text = text;
  event_log(scene()).post("tour step shown", std::to_string(done_ + 1) + " " + text);
}

void FirstHint::keep_progress() {
  Engine* engine = scene().engine();
  if (!engine) return;
  engine->preferences().set_int(tour_key, done_);
  engine->preferences().commit();
}

void FirstHint::hide_when_finished() {
  const bool tour_over = done_ >= step_count;
  if (tour_over) {
    if (Object* widgets = tour.get()) widgets->set_active(false);
  }
  if (tour_over && hint_seen_) object().set_active(false);
}

}  // namespace fm
