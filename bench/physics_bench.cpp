// Cost of the physical world at colony sizes, printed as ratios from one
// run: trigger contacts of moving senses among still markers, the crowd of
// navigation agents, and ray casts against the nest and the terrain.
//
//   fm_physics_bench [--quick | --senses N [steps]]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "measured_stretch.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/terrain/terrain.h"
#include "platform/terrain/terrain_collider.h"

namespace {

using namespace fm;
using bench_clock = std::chrono::steady_clock;

// Three measurements build their own scenes and drive them by hand, without an engine: each sets a
// manual clock, fills the scene, runs the creation hooks and then calls the physics or navigation
// step directly, so that other systems stay out of the figure. Each returns its cost already
// divided by the amount of work, and main sets those costs against each other at different sizes.
// Layouts come from fixed seeds, which lets runs of the same size be compared.
double seconds_since(bench_clock::time_point start) {
  return std::chrono::duration<double>(bench_clock::now() - start).count();
}

// Seconds per physics step; the walking speed in run_senses is scaled by it as well.
constexpr float step = 0.02f;

// Counts the contacts a sense is told of, so that the work is not idle.
struct SenseCount : Component {
  // One total for all senses and all runs, so each run has to zero it before measuring.
  static inline long contacts = 0;
  void on_trigger_enter(Collider&) override { ++contacts; }
};

// The square starts at x = z = 0, the same corner from which the markers, ants and nest floors are
// laid out, so one `side` serves them all.
Terrain& add_terrain(Scene& scene, float side) {
  Object& o = scene.create("Terrain");
  o.tag = "terrain";
  o.set_position({0, -2, 0});
  Terrain& t = o.add_component<Terrain>();
  t.resolution = 129;
  t.terrain_size = {side, 4, side};
  t.entrance = {side * 0.5f, -2, side * 0.5f};
  t.tree_count = 0;
  o.add_component<TerrainCollider>();
  return t;
}

// Averages over the measured steps. Contacts are enter calls only, so a sense that stays on a
// marker is not counted again.
struct SenseRun {
  double us_per_sense = 0;
  double ms_per_step = 0;
  double contacts_per_step = 0;
};

// `senses` trigger spheres wander over a terrain among `markers_each`
// still trigger markers apiece, at the same density for every size.
SenseRun run_senses(int senses, int markers_each, int steps) {
  Clock clock;
  clock.set_manual(step);
  Scene scene(clock);
  PhysicsSettings settings;
  // The environment can override the trigger cell size, to try several without rebuilding; when
  // the variable is unset the default stands.
  if (const char* cell = std::getenv("FM_CELL")) settings.trigger_cell_size = float(std::atof(cell));
  scene.system<PhysicsWorld>(settings);
  // Each sense gets 25 square metres: 100 senses make a side of 50 m and 10,000 a side of 500 m,
  // both with 20 markers per 25 square metres.
  const float side = std::sqrt(float(senses) * 25.0f);
  add_terrain(scene, side);
  Random random(42);
  for (int i = 0; i < senses * markers_each; ++i) {
    Object& marker = scene.create("Marker");
    marker.set_layer(8);
    marker.set_position({random.range(0.0f, side), 0.2f, random.range(0.0f, side)});
    auto& c = marker.add_component<SphereCollider>();
    c.is_trigger = true;
    c.radius = 0.3f;
  }
  std::vector<Object*> ants;
  // Runs parallel to `ants`: entry i is the displacement of ant i in one step, not a unit vector.
  std::vector<glm::vec3> heading;
  for (int i = 0; i < senses; ++i) {
    Object& ant = scene.create("Ant");
    ant.set_position({random.range(0.0f, side), 0.5f, random.range(0.0f, side)});
    auto& c = ant.add_component<SphereCollider>();
    c.is_trigger = true;
    c.radius = 1.0f;
    ant.add_component<SenseCount>();
    ants.push_back(&ant);
    const float angle = random.range(0.0f, 6.2831853f);
    // 1.5 m/s over a step of 0.02 s is 0.03 m.
    heading.push_back(glm::vec3(std::cos(angle), 0, std::sin(angle)) * (1.5f * step));
  }
  scene.run_creation_hooks();
  PhysicsWorld& world = physics(scene);
  // An ant that crosses an edge is still placed there, at most one step outside, and its reversed
  // heading brings it back on the next step.
  const auto walk = [&] {
    for (size_t i = 0; i < ants.size(); ++i) {
      glm::vec3 p = ants[i]->position() + heading[i];
      if (p.x < 0 || p.x > side) heading[i].x = -heading[i].x;
      if (p.z < 0 || p.z > side) heading[i].z = -heading[i].z;
      ants[i]->set_position(p);
    }
  };
  // Unmeasured steps, so that the burst of contacts from the starting positions is over before
  // counting begins.
  for (int i = 0; i < 10; ++i) {
    walk();
    world.after_fixed_tick(step);
  }
  SenseCount::contacts = 0;
  double spent = 0;
  // Instructions count the physics' part only.
  bench::MeasuredStretch stretch("senses " + std::to_string(senses) + " markers " + std::to_string(markers_each),
                                 double(senses) * steps);
  for (int i = 0; i < steps; ++i) {
#ifdef FM_HAVE_CALLGRIND
    // The toggles work as a pair: collection is on when the stretch starts, goes off for the walk
    // and comes back on for the physics. Losing one of them would count the wrong half.
    CALLGRIND_TOGGLE_COLLECT;
#endif
    walk();  // game code's part, not the physics'
#ifdef FM_HAVE_CALLGRIND
    CALLGRIND_TOGGLE_COLLECT;
#endif
    const auto start = bench_clock::now();
    world.after_fixed_tick(step);
    // Adds up the physics' share of the wall time. The stretch's own seconds include the walk,
    // which is why the result of stop() is not used below.
    spent += seconds_since(start);
  }
  stretch.stop();
  SenseRun run;
  run.ms_per_step = spent / steps * 1e3;
  // With 0.5 s spent over 100 steps and 1,000 senses this gives 5 us per sense, and 5 ms per step
  // above.
  run.us_per_sense = spent / steps / senses * 1e6;
  run.contacts_per_step = double(SenseCount::contacts) / steps;
  return run;
}

// A nest of chambers on a grid, joined by tunnels, over flat ground.
void build_nest(Scene& scene, int rows, float& side) {
  const float pitch = 14.0f, chamber = 10.0f, tunnel = 2.0f;
  // Handed back to the caller: 84 m for 6 rows, 140 m for 10. It includes the gap after the last
  // chamber.
  side = pitch * float(rows);
  const auto floor = [&](float x0, float x1, float z0, float z1) {
    Object& o = scene.create("Floor");
    o.tag = "environment";
    // The corners are world positions, as the object is left unmoved. The index order makes both
    // triangles face up.
    o.add_component<MeshCollider>().set_mesh({{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}}, {0, 3, 2, 0, 2, 1});
  };
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < rows; ++c) {
      const float x = float(c) * pitch, z = float(r) * pitch;
      floor(x, x + chamber, z, z + chamber);
      const float mid = chamber * 0.5f;
      // Tunnels reach half a metre into the chambers at both ends so that the floors overlap and
      // the walkable area is joined. From the first chamber this one spans x 9.5 to 14.5 and z 4
      // to 6. The last column and row have no neighbour to join.
      if (c + 1 < rows) floor(x + chamber - 0.5f, x + pitch + 0.5f, z + mid - tunnel / 2, z + mid + tunnel / 2);
      if (r + 1 < rows) floor(x + mid - tunnel / 2, x + mid + tunnel / 2, z + chamber - 0.5f, z + pitch + 0.5f);
    }
  }
}

// The 14 repeats the pitch in build_nest and has to change with it. Points keep 1 m from the
// chamber's edges: row 2, column 3 gives x from 43 to 51 and z from 29 to 37.
glm::vec3 random_chamber(Random& random, int rows) {
  const int r = random.range(0, rows), c = random.range(0, rows);
  return {float(c) * 14.0f + random.range(1.0f, 9.0f), 0.0f, float(r) * 14.0f + random.range(1.0f, 9.0f)};
}

// With `as_the_game_does`, every agent is asked for its destination again
// each frame, as a travelling nest ant asks (resume, then set it again).
double run_crowd(int agents, int frames, int rows, bool as_the_game_does) {
  Clock clock;
  clock.set_manual(1.0f / 30.0f);
  Scene scene(clock);
  float side = 0;
  build_nest(scene, rows, side);
  NavigationSettings settings;
  settings.cell_size = 0.25f;
  settings.terrain_radius = 0;
  navigation(scene).configure(settings);
  Random random(7);
  std::vector<NavAgent*> list;
  for (int i = 0; i < agents; ++i) {
    Object& ant = scene.create("Ant");
    ant.set_position(random_chamber(random, rows));
    list.push_back(&ant.add_component<NavAgent>());
  }
  scene.run_creation_hooks();
  NavigationWorld& nav = navigation(scene);
  nav.after_tick(1.0f / 30.0f);  // builds the mesh and seats the agents
  std::vector<glm::vec3> goals;
  for (NavAgent* a : list) {
    goals.push_back(random_chamber(random, rows));
    a->set_destination(goals.back());
  }
  const auto ask_again = [&] {
    if (!as_the_game_does) return;
    for (size_t i = 0; i < list.size(); ++i) {
      list[i]->set_stopped(false);
      list[i]->set_destination(goals[i]);
    }
  };
  for (int i = 0; i < 10; ++i) {
    ask_again();
    nav.after_tick(1.0f / 30.0f);
  }
  const std::string name = "crowd " + std::to_string(agents);
  bench::StretchGoals stretch_goals;
  if (as_the_game_does)
    stretch_goals = {"(b) <= 30,000", {{name + " asked once", "(b) 1.0 (unchanged costs nothing)"}}};
  bench::MeasuredStretch stretch(name + (as_the_game_does ? " asked each frame" : " asked once"),
                                 double(agents) * frames, stretch_goals);
  for (int i = 0; i < frames; ++i) {
    ask_again();
    nav.after_tick(1.0f / 30.0f);
  }
  return stretch.stop() / frames / agents * 1e6;
}

// Casts in batches until the time is up and returns casts per second; the clock is read only
// between batches, so that reading it weighs little.
double run_rays(double seconds) {
  Clock clock;
  clock.set_manual(step);
  Scene scene(clock);
  float side = 0;
  build_nest(scene, 6, side);
  add_terrain(scene, side);
  scene.run_creation_hooks();
  PhysicsWorld& world = physics(scene);
  Random random(9);
  long casts = 0, hits = 0;
  const auto start = bench_clock::now();
  while (seconds_since(start) < seconds) {
    for (int i = 0; i < 1000; ++i) {
      // From a height of 10 the drop to the terrain's base at -2 is 12 m, about 13 m along the
      // steepest slant, so a length of 30 is ample. Rays near an edge can drift off the square and
      // miss.
      const glm::vec3 from{random.range(0.0f, side), 10.0f, random.range(0.0f, side)};
      const glm::vec3 direction{random.range(-0.3f, 0.3f), -1.0f, random.range(-0.3f, 0.3f)};
      hits += world.raycast(from, direction, 30.0f).has_value();
    }
    casts += 1000;
  }
  std::printf("  (%ld of %ld rays hit)\n", hits, casts);
  return double(casts) / seconds_since(start);
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  fm::Log::instance().set_min_level(fm::LogLevel::warning);
  const int steps = quick ? 10 : 100;
  if (argc > 2 && std::strcmp(argv[1], "--senses") == 0) {
    // One size alone, for a profiler.
    const SenseRun run = run_senses(std::atoi(argv[2]), 20, argc > 3 ? std::atoi(argv[3]) : steps);
    std::printf("%.3f us/sense, %.3f ms/step\n", run.us_per_sense, run.ms_per_step);
    return 0;
  }

  std::printf("Trigger contacts: moving sense spheres (r 1 m) among 20 still markers each (r 0.3 m)\n");
  std::printf("%8s %14s %14s %12s %14s %12s\n", "senses", "us/sense+20", "us/sense+0", "x markers", "ms/step+20",
              "contacts/st");
  double base = 0;
  std::vector<double> with_markers;
  for (int senses : {100, 1000, 10000}) {
    const SenseRun marked = run_senses(senses, 20, steps);
    const SenseRun bare = run_senses(senses, 0, steps);
    if (senses == 100) base = marked.us_per_sense;
    with_markers.push_back(marked.us_per_sense);
    std::printf("%8d %14.3f %14.3f %12.2f %14.3f %12.1f\n", senses, marked.us_per_sense, bare.us_per_sense,
                marked.us_per_sense / bare.us_per_sense, marked.ms_per_step, marked.contacts_per_step);
  }
  std::printf("  per-sense cost, 10,000 : 100 = %.2f (goal <= 1.5)\n", with_markers.back() / base);

  std::printf("\nCrowd: agents walking between chambers of a 10 x 10 nest\n");
  const int frames = quick ? 10 : 120;
  const double small = run_crowd(100, frames, 10, false);
  const double large = run_crowd(1000, frames, 10, false);
  const double small_game = run_crowd(100, frames, 10, true);
  const double large_game = run_crowd(1000, frames, 10, true);
  std::printf("%8s %14s %22s\n", "agents", "us/agent", "us/agent asked again");
  std::printf("%8d %14.3f %22.3f\n%8d %14.3f %22.3f\n", 100, small, small_game, 1000, large, large_game);
  std::printf("  per-agent cost, 1,000 : 100 = %.2f\n", large / small);
  std::printf(
      "  goal (b): an unchanged destination costs nothing: asked again : asked once = %.2f at 100, %.2f at "
      "1,000 (<= 30,000 instructions per agent-tick: tools/profile.sh)\n",
      small_game / small, large_game / large);

  std::printf("\nRay casts against a 6 x 6 nest and the terrain\n");
  const double rays = run_rays(quick ? 0.2 : 1.0);
  std::printf("  %.0f ray casts per second\n", rays);
  fm::bench::print_instruction_hint("fm_physics_bench --quick");
  return 0;
}
