#include "player/hunger_warning.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "brood/food_source.h"
#include "platform/content/type_builder.h"
#include "platform/core/event_log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/player_brain.h"

namespace fm {

FM_COMPONENT(Hunger_Warning) {
  type.field("player", &Hunger_Warning::player)
      .field("bar", &Hunger_Warning::bar)
      .field("hint", &Hunger_Warning::hint)
      .field("warn_below", &Hunger_Warning::warn_below, in_range(0, 1))
      .field("pulse_period", &Hunger_Warning::pulse_period, in_range(0.1, 10))
      .field("alarm_color", &Hunger_Warning::alarm_color)
      .field("refresh_time", &Hunger_Warning::refresh_time, in_range(0.02, 10));
}

namespace {
// Eight ways round the ant, from straight ahead clockwise.
const char* way_to(float degrees_right_of_ahead) {
  static const char* const ways[] = {"前方", "右前方", "右边", "右后方", "后方", "左后方", "左边", "左前方"};
  const float turned = std::fmod(degrees_right_of_ahead + 360.0f + 22.5f, 360.0f);
  return ways[static_cast<int>(turned / 45.0f) % 8];
}
}  // namespace

void Hunger_Warning::on_create() {
  if (Image* image = bar.get()) bar_color_ = image->color;
  if (Text* line = hint.get()) line->object().set_active(false);
}

void Hunger_Warning::tick() {
  const Player_Brain* ant = player.get();
  if (ant && ant->enegy_level <= warn_below && ant->health_level > 0.0f) {
    warn(scene().clock().frame_time());
  } else if (warning_) {
    stop_warning();
  }
}

void Hunger_Warning::warn(float seconds) {
  const bool starting = !warning_;
  warning_ = true;
  pulse_clock_ += seconds;
  if (Image* image = bar.get()) {
    const float beat = 0.5f + 0.5f * std::sin(pulse_clock_ * 2.0f * 3.14159265f / pulse_period);
    image->color = bar_color_ + (alarm_color - bar_color_) * beat;
  }
  refresh_timer_ -= seconds;
  if (!starting && refresh_timer_ > 0.0f) return;
  refresh_timer_ = refresh_time;
  glm::vec3 offset{0.0f};
  const bool found = nearest_food(offset);
  const std::string line = hint_text(player->enegy_level, found, offset);
  if (Text* text = hint.get()) {
    text->text = line;
    text->object().set_active(true);
  }
  if (starting) event_log(scene()).post("player is hungry", line);
}

void Hunger_Warning::stop_warning() {
  warning_ = false;
  pulse_clock_ = 0.0f;
  if (Image* image = bar.get()) image->color = bar_color_;
  if (Text* line = hint.get()) line->object().set_active(false);
}

bool Hunger_Warning::nearest_food(glm::vec3& offset) const {
  const glm::vec3 here = player->object().position();
  float best = std::numeric_limits<float>::max();
  for (const Food_Source* source : scene().find_components<Food_Source>()) {
    const glm::vec3 to = source->object().position() - here;
    if (glm::length(to) < best) best = glm::length(to), offset = to;
  }
  return best < std::numeric_limits<float>::max();
}

std::string Hunger_Warning::hint_text(float energy, bool found, glm::vec3 offset) const {
  const std::string head = energy <= 0.0f ? "生命在下降！" : "饿了！";
  if (!found) return head + "快去找食物";
  const Object& ant = player->object();
  const float ahead = glm::dot(offset, ant.forward());
  const float right = glm::dot(offset, ant.right());
  const float degrees = std::atan2(right, ahead) * 180.0f / 3.14159265f;
  const int metres = static_cast<int>(std::lround(glm::length(glm::vec3(offset.x, 0.0f, offset.z))));
  return head + "食物在" + way_to(degrees) + " " + std::to_string(metres) + " 米";
}

}  // namespace fm
