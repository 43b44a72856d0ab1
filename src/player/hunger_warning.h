#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Image;
class Player_Brain;
class Text;

// Tells the player in time that its ant is starving: while the energy is
// low the energy bar pulses towards red and a line under the bars says
// which way and how far the nearest food is; once the energy is spent the
// line says that health is going.
class Hunger_Warning : public Component {
 public:
  Ref<Player_Brain> player;
  Ref<Image> bar;             // the energy bar, which pulses
  Ref<Text> hint;             // shown while the ant is hungry
  float warn_below = 0.25f;   // energy at or below which it warns
  float pulse_period = 0.8f;  // seconds
  glm::vec4 alarm_color{1.0f, 0.15f, 0.1f, 1.0f};
  float refresh_time = 0.5f;  // seconds between new directions

  void on_create() override;
  void tick() override;

  // The line shown for a player at `energy`, with the nearest food at
  // `offset` (world metres from the ant); no food known when `found` is false.
  std::string hint_text(float energy, bool found, glm::vec3 offset) const;

 private:
  void warn(float seconds);
  void stop_warning();
  bool nearest_food(glm::vec3& offset) const;

  glm::vec4 bar_color_{1.0f};
  bool warning_ = false;
  float pulse_clock_ = 0.0f;
  float refresh_timer_ = 0.0f;
};

}  // namespace fm
