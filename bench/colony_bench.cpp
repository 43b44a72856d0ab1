// Cost of one forager-tick on the surface: 100, 1,000 and 10,000 foragers
// walking the terrain with their senses on, among a few apples and the
// trails laid to them. The colony runs until trail markers are down (the
// first comes some 40 s after an ant finds food), then a stretch without
// trails yet and one with them are measured. The figures that matter: the
// cost per ant-tick, its ratio at 10,000 to that at 100, and trails against
// none.
//
//   fm_colony_bench [sizes...] [--frames N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "brood/food_source.h"
#include "brood/grabable_object.h"
#include "brood/pheromon.h"
#include "colony/animator_object.h"
#include "colony/ant_behaviour.h"
#include "colony/ant_brain.h"
#include "colony/ant_colony.h"
#include "measured_stretch.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/terrain/terrain.h"
#include "platform/terrain/terrain_collider.h"

namespace {

using namespace fm;

EngineSettings bench_settings() {
  EngineSettings settings;
  settings.data_dir = std::filesystem::temp_directory_path() / "formicarium-bench";
  std::filesystem::create_directories(settings.data_dir);
  settings.log_to_file = false;
  settings.frame_time = 0.02f;
  return settings;
}

// A square of flat surface whose side grows with the colony, so that the
// density of ants (and so the work of each sense) stays the same.
struct Surface {
  explicit Surface(int ants) : engine(bench_settings()) {
    Scene& scene = engine.scene();
    const float side = std::sqrt(static_cast<float>(ants)) * 20.0f + 100.0f;
    Object& ground = scene.create("Terrain");
    ground.set_position({0.0f, 0.0f, 30.0f});
    auto& terrain = ground.add_component<Terrain>();
    terrain.terrain_size = {side, 10.0f, side};
    terrain.set_heights(std::vector<float>(4, 0.0f), 2);
    ground.add_component<TerrainCollider>();

    Object& colony_object = scene.create("Colony");
    auto& colony = colony_object.add_component<AntColony>();
    const glm::vec3 centre{side / 2.0f, 0.0f, 30.0f + side / 2.0f};
    colony.nest_entrance_pos = centre;
    colony.nest_pos = centre;
    colony.terrain_area_x = {-side / 2.5f, side / 2.5f};
    colony.terrain_area_z = {-side / 2.5f, side / 2.5f};
    // Food is carried to a corner, from apples in the far half of the square:
    // a carrier lays markers only once it has been under way for 40 s.
    colony.food_chamber = scene.create("Food chamber");
    colony.food_chamber->set_position({10.0f, 0.0f, 40.0f});

    Object& worker = make_templates(terrain, colony);
    Random& random = scene.random();
    for (int i = 0; i < ants; ++i) {
      const glm::vec3 at{random.range(10.0f, side - 10.0f), 0.0f, 30.0f + random.range(10.0f, side - 10.0f)};
      Object& ant = scene.instantiate(worker, at, euler_degrees({0.0f, random.range(0.0f, 360.0f), 0.0f}));
      auto* brain = ant.get_component<Ant_Brain>();
      brain->set_caste(caste_forager);
      brain->is_updating = true;
    }
    for (int i = 0; i < std::max(3, ants / 200); ++i) {
      const glm::vec3 at{random.range(side / 2.0f, side - 10.0f), 0.0f,
                         30.0f + random.range(side / 2.0f, side - 10.0f)};
      scene.instantiate(*apple, at, glm::quat(1, 0, 0, 0)).get_component<Food_Source>()->size = 1000.0f;
    }
  }

  Object& make_templates(Terrain& terrain, AntColony& colony) {
    TemplateLibrary& templates = engine.templates();
    Object& trail = templates.create("trail");
    trail.set_layer(8);
    trail.add_component<Pheromon>();
    trail.add_component<SphereCollider>().is_trigger = true;
    Object& piece = templates.create("piece");
    piece.add_component<Grabable_Object>().is_food = true;
    piece.add_component<BoxCollider>().size = glm::vec3(0.4f);
    // As the game's food pieces: carried kinematic, and once dropped
    // lying beside the others rather than heaped on them.
    auto& piece_body = piece.add_component<RigidBody>();
    piece_body.is_kinematic = true;
    piece_body.collides_with_bodies = false;
    apple = &templates.create("apple");
    apple->add_component<Food_Source>().food_piece = piece;
    apple->add_component<SphereCollider>().radius = 1.0f;
    Object& worker = templates.create("ant");
    worker.set_layer(layers::ants);
    auto& brain = worker.add_component<Ant_Brain>();
    worker.add_component<Ant_Behaviour>();
    worker.add_component<Animator>();
    worker.add_component<Animator_Object>();
    worker.add_component<CapsuleCollider>();
    auto& sense = worker.add_component<SphereCollider>();
    sense.is_trigger = true;
    sense.radius = 2.0f;
    brain.mandidel_transform = templates.create_child(worker, "Mandibles");
    brain.colony = colony;
    brain.terrain = terrain;
    brain.pheromon = trail;
    brain.pheromon2 = trail;
    return worker;
  }

  Engine engine;
  Object* apple = nullptr;
};

size_t marker_count(Engine& engine) { return engine.scene().find_components<Pheromon>().size(); }

struct ColonyRun {
  double no_trails_ns = 0;  // per ant-tick, just before the first marker
  double trails_ns = 0;     // per ant-tick, with markers down
  size_t markers = 0;
  double warm_seconds = 0;
};

// Runs the colony until just before its first marker, measures a stretch,
// runs on until markers have been laid for a while, measures again.
ColonyRun run_colony(int ants, int frames) {
  Surface surface(ants);
  Engine& engine = surface.engine;
  ColonyRun run;
  const double ant_ticks = double(ants) * frames;
  engine.run_frames(500);  // ten seconds: everyone has found something to do
  {
    bench::MeasuredStretch no_trails("forager " + std::to_string(ants) + " no trails", ant_ticks);
    engine.run_frames(frames);
    run.no_trails_ns = no_trails.stop() / ant_ticks * 1e9;
  }
  // The first markers come 40 s after food is found; give the trails
  // another 20 s to spread (bounded, should the food be far off).
  int frame = 500 + frames;
  while (marker_count(engine) == 0 && frame < 150 * 50) {
    engine.run_frames(50);
    frame += 50;
  }
  engine.run_frames(20 * 50);
  frame += 20 * 50;
  run.warm_seconds = frame * 0.02;
  run.markers = marker_count(engine);
  const std::string name = "forager " + std::to_string(ants);
  bench::StretchGoals goals{"(a) <= 1,000", {{name + " no trails", "(d) <= 1.2"}}};
  if (ants != 100) goals.ratios.push_back({"forager 100 trails", "(a) <= 1.15 at 10,000"});
  bench::MeasuredStretch trails(name + " trails", ant_ticks, goals);
  engine.run_frames(frames);
  run.trails_ns = trails.stop() / ant_ticks * 1e9;
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);                // long runs show their figures as they come
  fm::Log::instance().set_min_level(fm::LogLevel::error);  // the bench's ants walk without agents on purpose
  std::vector<int> sizes;
  int frames = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::atoi(argv[++i]);
    } else {
      sizes.push_back(std::atoi(argv[i]));
    }
  }
  if (sizes.empty()) sizes = {100, 1000, 10000};
  std::map<int, ColonyRun> runs;
  std::printf("%8s %10s %16s %16s %10s\n", "foragers", "markers", "ns/ant-tick", "ns without", "trails x");
  for (int ants : sizes) {
    // About 2 M ant-ticks a stretch, at least 10 frames.
    const int n = frames > 0 ? frames : std::max(10, 200000 / std::max(ants, 1));
    const ColonyRun run = run_colony(ants, n);
    runs[ants] = run;
    std::printf("%8d %10zu %16.1f %16.1f %10.2f   (after %.0f game s)\n", ants, run.markers, run.trails_ns,
                run.no_trails_ns, run.trails_ns / run.no_trails_ns, run.warm_seconds);
  }
  std::printf("\ngoal (c): 10,000 foragers with trails <= 800 ns per ant-tick (60 ticks/s on one core)\n");
  if (runs.count(10000)) std::printf("          now %.1f ns\n", runs[10000].trails_ns);
  std::printf("goal (d): a tick with trails <= 1.2 x a tick without\n");
  for (const auto& [ants, run] : runs)
    std::printf("          %d foragers: %.2f\n", ants, run.trails_ns / run.no_trails_ns);
  if (runs.count(100) && runs.count(10000)) {
    std::printf("goal (a): per-ant cost at 10,000 <= 1.5 x that at 100 in wall time (<= 1.15 x in instructions)\n");
    std::printf("          now %.2f in wall time\n", runs[10000].trails_ns / runs[100].trails_ns);
  }
  std::printf("goal (a): <= 1,000 instructions per ant-tick with trails (instructions: below)\n");
  fm::bench::print_instruction_hint("fm_colony_bench 100 1000 10000");
  return 0;
}
