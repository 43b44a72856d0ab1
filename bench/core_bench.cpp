// Cost of the engine core per object: making, copying, ticking and
// destroying objects with three components each, at two sizes. The figure
// that matters is the ratio of the per-object cost at 100,000 to 1,000.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace {

// Four benchmarks follow one pattern: build objects through add_parts, time an operation on them
// and report the time per object through a counter. Creating, copying and destroying change how
// many objects there are, so on_fresh_engines gives each iteration a new engine; ticking leaves
// its objects in place and keeps one engine throughout. The reporter collects the counters as runs
// finish, and main reads them afterwards for its table. The sizes registered with BENCHMARK have
// to stay the two that main looks up.
struct Mover : fm::Component {
  void tick() override { object().set_local_position(object().local_position() + glm::vec3(0.001f, 0.0f, 0.0f)); }
};
struct Hunger : fm::Component {
  float level = 1.0f;
  void tick() override { level -= 0.0001f; }
};
struct Label : fm::Component {
  int caste = 0;
};

fm::EngineSettings bench_settings() {
  fm::EngineSettings settings;
  settings.data_dir = std::filesystem::temp_directory_path() / "formicarium-bench";
  std::filesystem::create_directories(settings.data_dir);
  settings.log_to_file = false;
  settings.frame_time = 0.02f;
  return settings;
}

// Shared by populate and the prototype in BM_Copy, so that making and copying are compared on the
// same parts: two that tick and one that does not.
void add_parts(fm::Object& object) {
  object.add_component<Mover>();
  object.add_component<Hunger>();
  object.add_component<Label>();
}

void populate(fm::Scene& scene, int count) {
  for (int i = 0; i < count; ++i) add_parts(scene.create("Ant"));
}

void per_object(benchmark::State& state) {
  state.counters["per_object"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Times `measured` on a fresh engine each iteration; `prepare` and the
// engine's teardown stay out of the figure.
template <class Prepare, class Measured>
void on_fresh_engines(benchmark::State& state, Prepare prepare, Measured measured) {
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<fm::Engine>(bench_settings());
    auto prepared = prepare(*engine);
    state.ResumeTiming();
    measured(*engine, prepared);
    engine->frame();  // creation hooks, or the end-of-frame destruction
    state.PauseTiming();
    engine.reset();
    // The timer must be running again here, because the next PauseTiming, at the top of the loop
    // or when the loop ends, expects a running timer.
    state.ResumeTiming();
  }
  per_object(state);
}

void BM_Create(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  // The prepared value is kept in a variable, so prepare cannot return void; this 0 goes unused.
  on_fresh_engines(
      state, [](fm::Engine&) { return 0; }, [count](fm::Engine& engine, int) { populate(engine.scene(), count); });
}

void BM_Copy(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  on_fresh_engines(
      state,
      [](fm::Engine& engine) {
        fm::Object* prototype = &engine.templates().create("ant");
        add_parts(*prototype);
        return prototype;
      },
      [count](fm::Engine& engine, fm::Object* prototype) {
        for (int i = 0; i < count; ++i) engine.scene().instantiate(*prototype);
      });
}

void BM_Tick(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  fm::Engine engine(bench_settings());
  populate(engine.scene(), count);
  // Gets the creation hooks over with before the timed loop.
  engine.frame();
  for (auto _ : state) engine.frame();
  per_object(state);
}

void BM_Destroy(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  on_fresh_engines(
      state,
      [count](fm::Engine& engine) {
        populate(engine.scene(), count);
        engine.frame();
        // The lambda returns a copy of the list, so destroying roots cannot disturb the loop that
        // walks it.
        return engine.scene().roots();
      },
      [](fm::Engine&, const std::vector<fm::Object*>& roots) {
        for (fm::Object* root : roots) fm::destroy(*root);
      });
}

BENCHMARK(BM_Create)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Copy)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tick)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Destroy)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Keeps the per-object figures so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, std::map<long, double>> per_object;  // name -> size -> seconds
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string name = run.run_name.function_name;
      // With a single Arg the args string is the bare size, such as 1000; stol would throw for a
      // benchmark registered without one.
      const long size = std::stol(run.run_name.args);
      auto found = run.counters.find("per_object");
      if (found != run.counters.end()) per_object[name][size] = found->second.value;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-12s %16s %16s %8s\n", "operation", "1,000 (ns/obj)", "100,000 (ns/obj)", "ratio");
  for (const auto& [name, sizes] : reporter.per_object) {
    const auto small = sizes.find(1000);
    const auto large = sizes.find(100000);
    // A --benchmark_filter can leave a size out, and then there is no ratio to print.
    if (small == sizes.end() || large == sizes.end()) continue;
    // Skipping three characters drops the BM_ prefix from the name.
    std::printf("%-12s %16.1f %16.1f %8.2f\n", name.c_str() + 3, small->second * 1e9, large->second * 1e9,
                large->second / small->second);
  }
  benchmark::Shutdown();
  return 0;
}
