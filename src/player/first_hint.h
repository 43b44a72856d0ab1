#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Player_Brain;
class Text;

// What a new player is shown. The line of control hints (this object's own
// text) stays until it has been up for `seconds` of play, then never again
// on this machine (`preference_key`). Beside it a short tour of the first
// errand: walk to the apple, bite a piece off, carry it home, store it in
// the food chamber, open an ant's panel. Each step's text shows once the
// step before is done; the steps done are kept in the preferences under
// `tour_key`, so a tour left half-way goes on in the next game, and
// `skip()` ends it for good.
class FirstHint : public Component {
 public:
  enum Step { walk_to_apple, bite_apple, carry_home, store_food, open_ant_panel, step_count };

  float seconds = 30.0f;
  std::string preference_key = "player_hint_seen";
  std::string tour_key = "first_errand_tour";
  std::vector<std::string> steps;  // a text per step, in order
  Ref<Player_Brain> player;
  Ref<Text> step_text;   // where the current step shows
  Ref<Object> tour;      // the tour's widgets (the step and the skip button)
  float home_z = 26.0f;  // at or below this the player's ant is in the nest

  void on_create() override;
  void tick() override;
  void skip();
  // Steps done so far, 0 to `step_count`.
  int steps_done() const { return done_; }

 private:
  bool is_done(int step);
  void show_step();
  void keep_progress();
  void hide_when_finished();

  float shown_for_ = 0.0f;
  bool hint_seen_ = false;
  int done_ = 0;
  Ref<Object> piece_;  // the piece bitten off for the errand
};

}  // namespace fm
