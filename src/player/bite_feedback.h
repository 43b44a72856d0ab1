#pragma once
#include <glm/vec4.hpp>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Insect_Brain;
class Player_Brain;
class Text;

// What a fight shows over the enemy the player's ant has in focus: a mark
// that rises and fades for every blow it takes (the player's bite or a
// colony ant's), a miss when the player's bite ends without one, and the
// enemy's health left, from whole to the tenth below nothing that kills it.
// On a text widget of the player's screen; `health` is another.
class Bite_Feedback : public Component {
 public:
  static constexpr float mark_seconds = 0.9f;
  static constexpr float mark_rise = 60.0f;  // pixels over the whole of a mark's life
  Ref<Player_Brain> player;
  Ref<Text> health;
  std::string hit_text = "命中";
  std::string miss_text = "未中";
  std::string health_prefix = "生命 ";
  glm::vec4 hit_color{1.0f, 0.85f, 0.1f, 1.0f};
  glm::vec4 miss_color{0.8f, 0.8f, 0.8f, 1.0f};

  void on_create() override;
  void tick() override;

  // The share of its health the insect has left: 1 as it came, 0 when it dies.
  static float health_left(const Insect_Brain& insect, float health_at_start);

 private:
  void follow_fight(Insect_Brain& insect, bool bite_ended);
  void show_mark(const std::string& what, glm::vec4 color);
  void place_over(const Insect_Brain& insect);

  Ref<Text> mark_;
  Ref<Insect_Brain> enemy_;
  float enemy_start_health_ = 0.0f;
  float last_health_ = 0.0f;
  bool was_locked_ = false;
  float mark_age_ = mark_seconds;
  glm::vec4 mark_color_{1.0f};
};

}  // namespace fm
