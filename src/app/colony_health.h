#pragma once
#include <glm/vec3.hpp>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/player_health.h"
#include "gameflow/colony_sample.h"
#include "platform/core/scene_system.h"

namespace fm {

class Ant_Brain;
class Object;
class Scene;

// The one frame in which an ant moved farthest, with what it was doing, so
// that the cause of a jump can be looked up at once.
struct LargestMove {
  double distance = 0.0;   // metres
  std::string ant;         // the ant's object name
  int state = 0;           // the state code it ran in the frame before the move
  int state_after = 0;     // the state code it runs after the move
  double game_time = 0.0;  // when it happened
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
};

// What a long run of the colony says about its health. These definitions
// are the only ones: the report file, the --events summary and the tests
// all read them from here (the README repeats them for players of scripts).
struct ColonyHealthFigures {
  double game_seconds = 0.0;
  std::map<std::string, int> ants;  // living ants by caste: forager, nest_worker, queen, male
  int colony_peak = 0;              // the most working ants there were at once
  int eggs = 0;                     // eggs in the world now
  int larvae = 0;                   // larvae in the world now, pupae among them
  int pupae = 0;                    // of those, the ones that have pupated
  int food_stored = 0;              // living pieces in the colony's store
  // Pieces in the food sources that appeared in the world: those it starts
  // with, those the meadow grows, dead insects turned into food.
  int food_income = 0;
  double food_store_empty_longest = 0.0;  // the longest time the store held no piece, seconds
  int food_consumed = 0;                  // stored pieces eaten (by larvae or a fed queen)
  int larva_feedings = 0;                 // feedings a larva received
  int reserved_without_errand = 0;        // stored pieces reserved for an errand no ant is running
  int larvae_waited_over_120s = 0;        // larvae hungry for more than 120 s while usable food was stored
  int trail_follows = 0;                  // an ant started to follow a trail to a source it was not already following
  int trail_follows_ate = 0;              // such follows that ended with the ant eating at that source
  double ant_seconds = 0.0;               // the sum over frames of working ants times the frame time
  int food_brought_in = 0;                // pieces brought into the store, by ants or the player
  int deaths = 0;                         // ants killed by insects, and the player's ant's deaths
  // Time ants spent in a travel state, short of their destination, without
  // moving 0.2 m in 10 s; counted from the start of such a 10 s window.
  double stuck_ant_seconds = 0.0;
  double max_frame_move = 0.0;  // the largest distance any ant moved in one frame, metres
  LargestMove largest_move;     // that frame's ant, state, time and place
  // Frames, summed over ants, in which an ant stood more than 0.3 m under
  // the terrain, or in the nest region without a floor within 1.5 m under it.
  long long frames_below_ground = 0;
  int eggs_laid = 0;
  int ants_emerged = 0;
  int eggs_laid_last_600s = 0;
  int ants_emerged_last_600s = 0;
  int caves_built = 0;        // caves built at build markers
  int new_caves_entered = 0;  // caves opened in play (built in a sandbox, dug open) that an ant has walked into
  std::optional<PlayerHealthFigures> player;  // when the player's inputs drove the ant
  std::vector<ColonySample> history;          // the overview's chart samples, oldest first
  // Voices the mixer started, by clip name, in a run that played a script:
  // the sounds the player's play was heard to make.
  std::map<std::string, int, std::less<>> sound;

  std::string to_json() const;
  // The figures as a few lines for the end of a headless run.
  std::string summary() const;
};

// Watches every working ant once a frame, at the end of the frame, and
// keeps the figures above. A run switches it on by asking for it
// (`colony_health(scene)`); a world that never asks pays nothing.
class ColonyHealth : public SceneSystem {
 public:
  static constexpr double stuck_window = 10.0;       // seconds
  static constexpr float stuck_distance = 0.2f;      // metres
  static constexpr double larva_wait_limit = 120.0;  // seconds
  static constexpr float below_tolerance = 0.3f;     // metres
  static constexpr float floor_search = 1.5f;        // metres
  // A one-frame move longer than this is a jump: each is told in the event
  // log ("ant jumped") with the ant, its state and both places.
  static constexpr float jump_distance = 1.0f;  // metres

  explicit ColonyHealth(Scene& scene) : scene_(scene) {}
  void end_of_frame() override;
  ColonyHealthFigures figures() const;

 private:
  struct AntTrack {
    glm::vec3 last{0.0f};
    glm::vec3 anchor{0.0f};
    int last_state = 0;
    int number = 0;
    double anchor_time = 0.0;
    bool counted_stuck = false;
    unsigned long long seen_frame = 0;
  };
  struct LarvaTrack {
    double waited = 0.0;
    bool counted = false;
    unsigned long long seen_frame = 0;
  };

  void watch_ant(Ant_Brain& brain, double now, float dt);
  void watch_move(const Ant_Brain& brain, AntTrack& track, double now);
  void watch_stuck(const Ant_Brain& brain, AntTrack& track, double now, float dt);
  bool is_below_ground(const Object& ant) const;
  void watch_larvae(float dt);
  void watch_food(double now);
  void watch_events(double now);
  bool usable_food_stored() const;

  Scene& scene_;
  unsigned long long frame_ = 0;
  int ants_seen_ = 0;
  std::unordered_map<const Ant_Brain*, AntTrack> ants_;
  std::unordered_map<const Object*, LarvaTrack> larvae_;
  std::vector<double> eggs_laid_at_;
  std::vector<double> ants_emerged_at_;
  double ant_seconds_ = 0.0;
  double stuck_ant_seconds_ = 0.0;
  LargestMove largest_move_;
  long long frames_below_ground_ = 0;
  int larvae_waited_ = 0;
  int colony_peak_ = 0;
  int food_income_ = 0;
  std::unordered_map<const Object*, unsigned long long> sources_seen_;  // a source, the last frame it was seen
  double store_empty_since_ = -1.0;  // when the store was last found empty; -1 while it holds a piece
  double store_empty_longest_ = 0.0;
};

// The scene's health watch, made on first use.
ColonyHealth& colony_health(Scene& scene);

}  // namespace fm
