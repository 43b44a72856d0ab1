#include "play/play_robot.h"

#include <glm/gtc/quaternion.hpp>
#include <sstream>

#include "app/input_script.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "player/player_brain.h"
#include "support/game_scene.h"

namespace fm::testing {

namespace {
constexpr double world_ready_at = 1.5;  // the world generator has built the colony by then
constexpr float floor_search = 80.0f;
constexpr double settle_time = 1.0;

void hold(std::ostringstream& out, const char* axis, float value) { out << "axis " << axis << " " << value << "\n"; }
void wait(std::ostringstream& out, float seconds, double& left) {
  out << "wait " << seconds << "\n";
  left -= seconds;
}

// One of the robot's moves: mostly walking with a turn, sometimes a jump, a
// bite (which puts down what is held), a stop, a body change or a flight.
void one_move(Random& random, std::ostringstream& out, double& left) {
  static const float forwards[] = {1.0f, 1.0f, 1.0f, 0.6f, -1.0f, -0.5f};
  static const float turns[] = {0.0f, 0.0f, 0.0f, 0.4f, -0.4f, 1.0f, -1.0f};
  static const char* const bodies[] = {"Worker", "Queen", "Male", "Winged queen"};
  const float pick = random.value();
  if (pick < 0.55f) {
    hold(out, "Vertical", forwards[random.range(0, 6)]);
    hold(out, "Horizontal", turns[random.range(0, 7)]);
    wait(out, random.range(0.4f, 3.0f), left);
  } else if (pick < 0.67f) {
    out << "key space down\n";
    wait(out, random.range(0.1f, 0.6f), left);
    out << "key space up\n";
  } else if (pick < 0.74f) {
    out << "press Mandible\n";
    wait(out, random.range(0.3f, 5.0f), left);
  } else if (pick < 0.80f) {
    // A player's errand: walk up to what lies ahead, bite a piece off and
    // put it down there.
    out << "key w down\n";
    wait(out, random.range(0.5f, 2.0f), left);
    out << "key w up\npress Mandible\n";
    wait(out, 4.5f, left);
    out << "press Mandible\n";
    wait(out, 1.0f, left);
  } else if (pick < 0.88f) {
    hold(out, "Vertical", 0.0f);
    hold(out, "Horizontal", 0.0f);
    wait(out, random.range(0.2f, 1.5f), left);
  } else if (pick < 0.94f) {
    out << "press Body\n";
    wait(out, 0.2f, left);
    out << "press " << bodies[random.range(0, 4)] << "\n";
    wait(out, 0.2f, left);
  } else {
    out << "press Fly\n";
    wait(out, random.range(0.2f, 1.5f), left);
  }
}

bool place_player(Scene& scene, Object& player, const RobotRun& run, glm::vec3& placed) {
  const glm::vec3 from = run.start.look_down_from;
  const auto floor = physics(scene).raycast(from, {0, -1, 0}, floor_search);
  if (!floor) return false;
  placed = floor->point + glm::vec3(0, 0.05f, 0);
  player.set_position(placed);
  player.set_rotation(glm::angleAxis(glm::radians(run.heading), glm::vec3(0, 1, 0)));
  if (Player_Brain* brain = player.get_component<Player_Brain>()) brain->start_trafo = placed;
  return true;
}
}  // namespace

const std::vector<StartPoint>& start_points() {
  static const std::vector<StartPoint> points = {
      {"surface_start", {481.0f, 130.0f, 36.0f}},
      {"apple_by_the_nest", {467.5f, 130.0f, 33.0f}},
      {"south_edge_beside_hill", {447.0f, 130.0f, 31.0f}},
      {"hill_top", {470.0f, 200.0f, -15.0f}},
      {"hill_flank", {440.0f, 200.0f, -10.0f}},
      {"mouth", {481.0f, 114.5f, 28.4f}},
      {"ramp", {481.0f, 116.5f, 10.0f}},
      {"landing", {476.65f, 122.7f, -1.23f}},
      {"queen_chamber", {471.0f, 122.7f, -11.0f}},
      {"food_chamber", {492.0f, 122.7f, -13.0f}},
      {"larva_chamber", {447.0f, 122.7f, -13.0f}},
      {"closed_cave", {469.0f, 122.7f, -43.5f}},
  };
  return points;
}

std::string robot_script(unsigned seed, double seconds) {
  Random random(seed);
  std::ostringstream out;
  double left = seconds;
  while (left > 0.0) one_move(random, out, left);
  hold(out, "Vertical", 0.0f);
  hold(out, "Horizontal", 0.0f);
  return out.str();
}

RobotResult run_robot(const RobotRun& run) {
  RobotResult result;
  GameScene game(MenuChoice{.size = 0});
  Engine& engine = game.engine();
  while (engine.clock().time_precise() < world_ready_at) engine.frame();
  Object* player = game.scene().find("player");
  if (!player || !place_player(game.scene(), *player, run, result.start)) return result;
  result.placed = true;
  // Put down by hand, the ant settles on the slope or the floor before the
  // robot's watch begins.
  const double settled = engine.clock().time_precise() + settle_time;
  while (engine.clock().time_precise() < settled) engine.frame();
  // Each start point and heading gets its own hands, so that a sweep tries
  // many sequences, not one from many places.
  const unsigned hands = run.seed * 7919u + unsigned(run.heading) * 31u + unsigned(result.start.x * 13.0f);
  result.script = robot_script(hands, run.seconds);
  auto parsed = parse_input_script(result.script, "robot.txt");
  if (!parsed.script) return result;
  ScriptPlayer script(std::move(*parsed.script));
  PlayerHealth& watch = player_health(game.scene());
  const double end = engine.clock().time_precise() + run.seconds;
  while (engine.clock().time_precise() < end) {
    script.before_frame(game.scene());
    engine.frame();
  }
  result.figures = watch.figures();
  result.end = player->position();
  return result;
}

}  // namespace fm::testing
