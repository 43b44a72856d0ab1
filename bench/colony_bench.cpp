// Cost of one forager-tick on the surface: 100, 1,000 and 10,000 foragers
// walking the terrain with their senses on, among a few apples and the
// trails laid to them. The figure that matters is the ratio of the cost
// per ant at 10,000 to that at 100.
#include <cstdio>
#include <map>

#include <benchmark/benchmark.h>

#include "brood/food_source.h"
#include "brood/grabable_object.h"
#include "brood/pheromon.h"
#include "colony/animator_object.h"
#include "colony/ant_behaviour.h"
#include "colony/ant_brain.h"
#include "colony/ant_colony.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene.h"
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
    colony.food_chamber = scene.create("Food chamber");
    colony.food_chamber->set_position(centre);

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
      const glm::vec3 at{random.range(10.0f, side - 10.0f), 0.0f, 30.0f + random.range(10.0f, side - 10.0f)};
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
    piece.add_component<RigidBody>().is_kinematic = true;
    apple = &templates.create("apple");
    apple->add_component<Food_Source>().food_piece = piece;
    apple->add_component<SphereCollider>().radius = 1.0f;
    Object& worker = templates.create("ant");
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

void BM_ForagerTick(benchmark::State& state) {
  const int ants = static_cast<int>(state.range(0));
  Surface surface(ants);
  surface.engine.run_frames(500);  // ten seconds: everyone has found something to do
  for (auto _ : state) surface.engine.frame();
  state.counters["per_ant"] = benchmark::Counter(static_cast<double>(ants), benchmark::Counter::kIsIterationInvariantRate |
                                                                              benchmark::Counter::kInvert);
  state.counters["markers"] = static_cast<double>(surface.engine.scene().find_components<Pheromon>().size());
}

BENCHMARK(BM_ForagerTick)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<long, double> per_ant;  // size -> seconds per ant-tick
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto found = run.counters.find("per_ant");
      if (found != run.counters.end()) per_ant[std::stol(run.run_name.args)] = found->second.value;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nforagers  ns per ant-tick\n");
  for (const auto& [size, seconds] : reporter.per_ant) std::printf("%8ld  %14.1f\n", size, seconds * 1e9);
  if (reporter.per_ant.count(100) && reporter.per_ant.count(10000)) {
    std::printf("ratio 10,000 : 100 = %.2f\n", reporter.per_ant[10000] / reporter.per_ant[100]);
  }
  benchmark::Shutdown();
  return 0;
}
