// Cost of one forager-tick on the surface: 100, 1,000 and 10,000 foragers
// walking the terrain with their senses on, among a few apples and the
// trails laid to them. The colony runs until trail markers are down (the
// first comes some 40 s after an ant finds food), then a stretch without
// trails yet and one with them are measured. A last stretch has trails as
// dense as a working colony lays them: every forager drops a marker every
// `pheromon_time` (4 s), and with markers living 60 s that is 15 live
// markers an ant. The figures that matter: the cost per ant-tick, its ratio
// at 10,000 to that at 100, trails against none, and the game against the
// data-oriented limit program built beside the benches (when the build
// found it), at the same two trail densities.
//
//   fm_colony_bench [sizes...] [--frames N] [--threads T]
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
#include "colony/ant_core.h"
#include "limit_program.h"
#include "measured_stretch.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/task_pool.h"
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
      Object& source = scene.instantiate(*apple, at, glm::quat(1, 0, 0, 0));
      if (auto* food = source.get_component<Food_Source>()) food->size = 1000.0f;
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

// Every forager lays a marker each `pheromon_time` through its own marker
// code, pointing at an apple, as a carrier on its way home does. The
// markers of the last 60 s are put down at once, of every age, so that the
// stretch starts where a colony that always laid them would be.
class DenseTrails {
 public:
  DenseTrails(Surface& surface, int ants) : surface_(surface) {
    Scene& scene = surface.engine.scene();
    Random& random = scene.random();
    for (Food_Source* apple : scene.find_components<Food_Source>()) apples_.push_back(&apple->object());
    for (Ant_Brain* brain : scene.find_components<Ant_Brain>()) {
      brains_.push_back(brain);
      countdowns_.push_back(random.range(0.0f, brain->pheromon_time));
    }
    Object* trail = surface.engine.templates().get("trail");
    const float side = std::sqrt(static_cast<float>(ants)) * 20.0f + 100.0f;
    const float life = 60.0f;
    const int live = static_cast<int>(static_cast<float>(brains_.size()) * life / pheromon_time());
    for (int i = 0; i < live && trail; ++i) {
      const glm::vec3 at{random.range(10.0f, side - 10.0f), 0.0f, 30.0f + random.range(10.0f, side - 10.0f)};
      Object& marker = scene.instantiate(*trail, at, trail->rotation());
      if (auto* p = marker.get_component<Pheromon>()) {
        p->targetObject = apple(i);
        p->life_time = random.range(0.0f, life);
      }
    }
  }

  // One frame: the foragers whose time has come drop their marker.
  void frame(float dt) {
    Object* trail = surface_.engine.templates().get("trail");
    for (size_t i = 0; i < brains_.size(); ++i) {
      countdowns_[i] -= dt;
      if (countdowns_[i] > 0.0f) continue;
      countdowns_[i] += brains_[i]->pheromon_time;
      if (AntCore* core = brains_[i]->ant_core.get())
        core->set_pheromon(trail, brains_[i]->object().position(), apple(static_cast<int>(i)), 60.0f);
    }
  }

 private:
  float pheromon_time() const { return brains_.empty() ? 4.0f : brains_.front()->pheromon_time; }
  Object* apple(int i) const { return apples_.empty() ? nullptr : apples_[size_t(i) % apples_.size()]; }

  Surface& surface_;
  std::vector<Object*> apples_;
  std::vector<Ant_Brain*> brains_;
  std::vector<float> countdowns_;
};

struct ColonyRun {
  double no_trails_ns = 0;  // per ant-tick, just before the first marker
  double trails_ns = 0;     // per ant-tick, with markers down
  double dense_ns = 0;      // per ant-tick, every forager laying markers
  size_t markers = 0;
  size_t dense_markers = 0;
  double warm_seconds = 0;
};

void run_frames(Engine& engine, DenseTrails& trails, int frames) {
  for (int i = 0; i < frames; ++i) {
    trails.frame(0.02f);
    engine.run_frames(1);
  }
}

// Every forager laying markers: a few seconds to settle, then a stretch.
// The settling is one round of laying (`pheromon_time`), so that the
// markers put down at once have lain still as long as those of a colony
// that always laid them: the physics keeps colliders that lie still apart
// from those that moved in the last second or two.
void run_dense_trails(Surface& surface, int ants, int frames, ColonyRun& run) {
  Engine& engine = surface.engine;
  DenseTrails trails(surface, ants);
  run_frames(engine, trails, 200);
  run.dense_markers = marker_count(engine);
  const std::string name = "forager " + std::to_string(ants);
  const double ant_ticks = double(ants) * frames;
  bench::StretchGoals goals{"(a) <= 900", {{name + " no trails", "(d) <= 1.3"}}};
  bench::MeasuredStretch dense(name + " dense trails", ant_ticks, goals);
  run_frames(engine, trails, frames);
  run.dense_ns = dense.stop() / ant_ticks * 1e9;
}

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
  bench::StretchGoals goals{"(a) <= 600", {{name + " no trails", "(d) <= 1.2"}}};
  if (ants != 100) goals.ratios.push_back({"forager 100 trails", "(a) <= 1.15 at 10,000"});
  bench::MeasuredStretch trails(name + " trails", ant_ticks, goals);
  engine.run_frames(frames);
  run.trails_ns = trails.stop() / ant_ticks * 1e9;
  run_dense_trails(surface, ants, frames, run);
  return run;
}

// The game beside the limit program, both timed in this run.
void print_limit_ratios(const std::map<int, ColonyRun>& runs) {
  if (!bench::limit_program()) {
    std::printf("game / limit: no limit program in this build (it is built when ../shared/yardstick/ exists)\n");
    return;
  }
  if (bench::under_valgrind()) return;  // tools/profile.sh gives the ratio in instructions
  std::printf("game / limit in wall time, one thread (goal (c): <= 8 x with dense trails at 10,000):\n");
  for (const auto& [ants, run] : runs) {
    const auto sparse = bench::limit_ns_per_ant_tick(ants, bench::limit_sparse_drop);
    const auto dense = bench::limit_ns_per_ant_tick(ants, bench::limit_dense_drop);
    if (!sparse || !dense) {
      std::printf("          %d foragers: the limit program did not run\n", ants);
      continue;
    }
    std::printf("          %d foragers: trails %.1f / %.2f ns = %.1f x, dense %.1f / %.2f ns = %.1f x\n", ants,
                run.trails_ns, *sparse, run.trails_ns / *sparse, run.dense_ns, *dense, run.dense_ns / *dense);
  }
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
    } else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
      fm::TaskPool::shared().set_threads(std::atoi(argv[++i]));
    } else {
      sizes.push_back(std::atoi(argv[i]));
    }
  }
  if (sizes.empty()) sizes = {100, 1000, 10000};
  std::map<int, ColonyRun> runs;
  std::printf("the colony's passes on %d thread(s)\n", fm::TaskPool::shared().threads());
  std::printf("%8s %10s %16s %16s %10s %10s %16s %10s\n", "foragers", "markers", "ns/ant-tick", "ns without",
              "trails x", "dense mk", "ns dense", "dense x");
  for (int ants : sizes) {
    // About 2 M ant-ticks a stretch, at least 10 frames.
    const int n = frames > 0 ? frames : std::max(10, 200000 / std::max(ants, 1));
    const ColonyRun run = run_colony(ants, n);
    runs[ants] = run;
    std::printf("%8d %10zu %16.1f %16.1f %10.2f %10zu %16.1f %10.2f   (after %.0f game s)\n", ants, run.markers,
                run.trails_ns, run.no_trails_ns, run.trails_ns / run.no_trails_ns, run.dense_markers, run.dense_ns,
                run.dense_ns / run.no_trails_ns, run.warm_seconds);
  }
  std::printf("\ngoal (c): 10,000 foragers with trails <= 800 ns per ant-tick (60 ticks/s on one core)\n");
  if (runs.count(10000)) std::printf("          now %.1f ns\n", runs[10000].trails_ns);
  std::printf("goal (d): a tick with trails <= 1.2 x a tick without; dense trails <= 1.3 x\n");
  for (const auto& [ants, run] : runs)
    std::printf("          %d foragers: %.2f, dense %.2f\n", ants, run.trails_ns / run.no_trails_ns,
                run.dense_ns / run.no_trails_ns);
  if (runs.count(100) && runs.count(10000)) {
    std::printf("goal (a): per-ant cost at 10,000 <= 1.5 x that at 100 in wall time (<= 1.15 x in instructions)\n");
    std::printf("          now %.2f in wall time\n", runs[10000].trails_ns / runs[100].trails_ns);
  }
  print_limit_ratios(runs);
  std::printf(
      "goal (a): <= 600 instructions per ant-tick with trails, <= 900 with dense trails, <= 5 x the limit program "
      "(instructions: below)\n");
  fm::bench::print_instruction_hint("fm_colony_bench 100 1000 10000");
  return 0;
}
