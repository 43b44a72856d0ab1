#include "player/bite_feedback.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/camera.h"
#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "player/player_brain.h"
#include "player/player_movement.h"
#include "presentation/camera_manager.h"
#include "wildlife/insect_brain.h"

namespace fm {

namespace {
// An insect dies a tenth below nothing.
constexpr float dying_health = -0.1f;
// The smallest drop that counts as a blow; float noise stays under it.
constexpr float smallest_blow = 1e-4f;
}  // namespace

FM_COMPONENT(Bite_Feedback) {
  type.field("player", &Bite_Feedback::player)
      .field("health", &Bite_Feedback::health)
      .field("hit_text", &Bite_Feedback::hit_text)
      .field("miss_text", &Bite_Feedback::miss_text)
      .field("health_prefix", &Bite_Feedback::health_prefix)
      .field("hit_color", &Bite_Feedback::hit_color)
      .field("miss_color", &Bite_Feedback::miss_color);
}

float Bite_Feedback::health_left(const Insect_Brain& insect, float health_at_start) {
  const float whole = health_at_start - dying_health;
  if (whole <= 0.0f) return 0.0f;
  return std::clamp((insect.health_level - dying_health) / whole, 0.0f, 1.0f);
}

void Bite_Feedback::on_create() {
  mark_ = object().get_component<Text>();
  if (Text* text = mark_.get()) text->color.w = 0.0f;
  if (Text* text = health.get()) text->color.w = 0.0f;
}

void Bite_Feedback::tick() {
  Player_Brain* brain = player.get();
  Player_Movement* mover = brain ? brain->mover.get() : nullptr;
  const bool locked = mover && mover->is_stop;
  const bool bite_ended = was_locked_ && !locked;
  was_locked_ = locked;

  Object* focus = brain ? brain->focused_object.get() : nullptr;
  Insect_Brain* insect = focus ? focus->get_component<Insect_Brain>() : nullptr;
  const bool fighting = insect && insect->enabled && insect->is_updating;
  if (fighting)
    follow_fight(*insect, bite_ended);
  else if (Insect_Brain* known = enemy_.get())
    last_health_ = known->health_level;
  if (Text* text = health.get()) text->color.w = fighting ? 1.0f : 0.0f;

  mark_age_ += scene().clock().frame_time();
  if (Text* text = mark_.get()) {
    const float life = std::min(mark_age_ / mark_seconds, 1.0f);
    text->color = mark_color_;
    text->color.w = 1.0f - life;
  }
}

void Bite_Feedback::follow_fight(Insect_Brain& insect, bool bite_ended) {
  // The same enemy met again keeps the health it came with.
  if (enemy_.get() != &insect) {
    enemy_ = &insect;
    enemy_start_health_ = insect.health_level;
    last_health_ = insect.health_level;
  }
  // The player's blow lands as its bite ends, so a bite that ends without
  // one missed.
  const bool struck = insect.health_level < last_health_ - smallest_blow;
  if (struck)
    show_mark(hit_text, hit_color);
  else if (bite_ended)
    show_mark(miss_text, miss_color);
  last_health_ = insect.health_level;
  if (Text* text = health.get())
    text->text = health_prefix +
                 std::to_string(static_cast<int>(std::lround(health_left(insect, enemy_start_health_) * 100.0f))) + "%";
  place_over(insect);
}

void Bite_Feedback::show_mark(const std::string& what, glm::vec4 color) {
  if (Text* text = mark_.get()) text->text = what;
  mark_color_ = color;
  mark_age_ = 0.0f;
}

void Bite_Feedback::place_over(const Insect_Brain& insect) {
  Player_Brain* brain = player.get();
  Camera_Manager* cameras = brain ? brain->camera_manager.get() : nullptr;
  Object* current = cameras ? cameras->get_current_camer() : nullptr;
  Camera* camera = current ? current->get_component<Camera>() : nullptr;
  if (!camera) return;
  const glm::vec3 at = camera->world_to_screen(insect.object().position());
  if (at.z <= 0.0f) return;  // behind the camera
  const float rise = mark_rise * std::min(mark_age_ / mark_seconds, 1.0f);
  if (Text* text = mark_.get()) text->set_screen_position({at.x, at.y + 70.0f + rise});
  if (Text* text = health.get()) text->set_screen_position({at.x, at.y + 40.0f});
}

}  // namespace fm
