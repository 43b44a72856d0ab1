// The game scene run headless, for the largest menu world over a game hour
// (first against last 300 game s, frame times, memory) and for a sandbox
// colony with 10,000 more foragers made by the world generator. Prints each
// figure beside its goal.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "colony/ant_colony.h"
#include "colony/ant_state.h"
#include "gameflow/game_info.h"
#include "gameflow/loader.h"
#include "measured_stretch.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/task_pool.h"
#include "platform/physics/rigid_body.h"

namespace {

using namespace fm;

// Resident memory of this process in bytes (Linux).
long resident_bytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) * 1024;
  }
  return 0;
}

// Frame times of one stretch of play, as the clock on the wall sees them
// and as this thread's CPU clock does. On a shared machine the wall clock
// also counts the time other programs held the core; the CPU clock does
// not, so its slowest frames are the game's own.
struct FrameTimes {
  std::vector<double> seconds;
  double total() const { return std::accumulate(seconds.begin(), seconds.end(), 0.0); }
  double percentile(double p) const {
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    return sorted.empty() ? 0.0 : sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size())))];
  }
  // The last `count` frames, over which the frame-time goal is read.
  FrameTimes last(size_t count) const {
    return {std::vector<double>(seconds.end() - long(std::min(count, seconds.size())), seconds.end())};
  }
};

struct Window {
  double game_seconds = 0;
  FrameTimes wall, cpu;
  std::vector<double> started;  // each frame's start on the monotonic clock, s
  double game_per_wall() const { return game_seconds / std::max(wall.total(), 1e-9); }
  double game_per_cpu() const { return game_seconds / std::max(cpu.total(), 1e-9); }
};

double thread_cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

Window play(Engine& engine, double seconds, const std::string& name, bench::StretchGoals goals = {}) {
  Window w;
  const int frames = int(std::lround(seconds / 0.02));
  w.wall.seconds.reserve(size_t(frames));
  w.cpu.seconds.reserve(size_t(frames));
  // Under callgrind only the named windows are counted, so that the hour
  // can be profiled in a sitting; the others run uninstrumented.
  std::optional<bench::MeasuredStretch> stretch;
  if (!name.empty()) stretch.emplace(name, frames, std::move(goals));
  for (int i = 0; i < frames; ++i) {
    const auto started = std::chrono::steady_clock::now();
    w.started.push_back(std::chrono::duration<double>(started.time_since_epoch()).count());
    const double cpu_started = thread_cpu_seconds();
    engine.frame();
    w.cpu.seconds.push_back(thread_cpu_seconds() - cpu_started);
    w.wall.seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  }
  if (stretch) stretch->stop();
  w.game_seconds = frames * 0.02;
  return w;
}

// One line a frame (its index in the window, its wall and CPU
// milliseconds, its start on the monotonic clock in seconds, as
// `perf record -k CLOCK_MONOTONIC` stamps its samples), to find what the
// slowest frames have in common.
void write_frames(const Window& w, const char* path) {
  std::ofstream out(path);
  for (size_t i = 0; i < w.wall.seconds.size(); ++i) {
    out << i << ' ' << w.wall.seconds[i] * 1e3 << ' ' << w.cpu.seconds[i] * 1e3 << ' ' << std::fixed
        << std::setprecision(6) << w.started[i] << std::defaultfloat << '\n';
  }
}

void print_frame_goal(const char* clock, const FrameTimes& times) {
  const FrameTimes tail = times.last(3600);
  std::printf("goal (e): p99 frame <= 2 x median over 3,600 frames (%s): %.2f (p99 %.2f ms, median %.2f ms)\n", clock,
              tail.percentile(0.99) / tail.percentile(0.5), tail.percentile(0.99) * 1e3, tail.percentile(0.5) * 1e3);
}

// Bodies Bullet still moves, of all: a body that never falls asleep costs
// every frame for the rest of the game.
std::pair<int, int> awake_bodies(Scene& scene) {
  int awake = 0, all = 0;
  scene.for_each_object([&](Object& object) {
    if (const RigidBody* body = object.get_component<RigidBody>()) {
      ++all;
      if (!body->is_sleeping()) ++awake;
    }
  });
  return {awake, all};
}

struct World {
  explicit World(int world_size) : engine(settings()) {
    Object& record = engine.scene().create("Game_Info");
    record.set_survives_scene_change(true);
    record.add_component<Game_Info>().size = world_size;
    engine.load_scene_now(2);
    engine.run_for(2.0);  // the generator has made the colony
    colony = engine.scene().find_component<AntColony>();
  }
  static EngineSettings settings() {
    EngineSettings s;
    s.data_dir = std::filesystem::temp_directory_path() / "formicarium-bench";
    std::filesystem::create_directories(s.data_dir);
    s.log_to_file = false;
    s.frame_time = 0.02f;
    return s;
  }
  size_t ants() const { return colony->fouragier_ant.size() + colony->nest_ant.size() + 1; }

  // In groups of 20 over the foragers' ground: thousands of ants on one
  // point would measure nothing but their own crowding.
  void add_foragers(int count) {
    Loader& loader = *engine.scene().find_component<Loader>();
    Random& random = engine.scene().random();
    const glm::vec3 entrance = colony->nest_entrance_pos;
    for (int made = 0; made < count; made += 20) {
      const glm::vec3 at{entrance.x + random.range(colony->terrain_area_x.x, colony->terrain_area_x.y), entrance.y,
                         entrance.z + random.range(colony->terrain_area_z.x, colony->terrain_area_z.y)};
      loader.generate_ants(std::min(20, count - made), caste_forager, loader.pregab_ant.get(), at, false, true);
    }
  }

  Engine engine;
  AntColony* colony = nullptr;
};

// The menu's largest world played for `seconds` (an hour by default): its
// speed in windows of 300 game s, first against last, and frame times.
void run_hour(double seconds, const char* frames_file) {
  World world(3);
  const double window = std::min(300.0, seconds / 2.0);
  const long rss_start = resident_bytes();
  const size_t ants_start = world.ants();
  std::printf("world size 3, %zu ants at the start; windows of %.0f game s\n", ants_start, window);
  std::printf("%10s %14s %14s %10s %14s %10s\n", "game s", "game s/wall s", "game s/CPU s", "objects", "bodies awake",
              "RSS MB");
  Window first, last;
  double done = 0;
  int index = 0;
  while (done + window <= seconds + 1e-6) {
    const bool is_first = index == 0;
    const bool is_last = done + 2 * window > seconds + 1e-6;
    const std::string name = is_first ? "world first window" : is_last ? "world last window" : "";
    // In instructions the speed goal reads as last : first <= 1 / 0.9.
    bench::StretchGoals goals;
    if (is_last) goals.ratios.push_back({"world first window", "(e) <= 1.11 (speed >= 0.9)"});
    Window w = play(world.engine, window, name, goals);
    done += window;
    ++index;
    const auto [awake, bodies] = awake_bodies(world.engine.scene());
    std::printf("%10.0f %14.1f %14.1f %10zu %8d / %-4d %10.1f\n", done, w.game_per_wall(), w.game_per_cpu(),
                world.engine.scene().object_count(), awake, bodies, double(resident_bytes()) / 1e6);
    if (is_first) first = w;
    if (is_last) last = std::move(w);
  }
  const long rss_end = resident_bytes();
  if (frames_file) write_frames(last, frames_file);
  std::printf("\ngoal (e): last window as fast as the first (ratio >= 0.9): %.2f (%.1f against %.1f game s/wall s)\n",
              last.game_per_wall() / first.game_per_wall(), last.game_per_wall(), first.game_per_wall());
  std::printf("goal (e): the same in CPU time: %.2f (%.1f against %.1f game s/CPU s)\n",
              last.game_per_cpu() / first.game_per_cpu(), last.game_per_cpu(), first.game_per_cpu());
  print_frame_goal("wall", last.wall);
  print_frame_goal("CPU", last.cpu);
  std::printf("goal (f): memory flat over the run: RSS %.1f MB -> %.1f MB, %zu -> %zu ants\n", rss_start / 1e6,
              rss_end / 1e6, ants_start, world.ants());
}

// The world with `extra` more foragers, as a sandbox colony grows.
void run_sandbox(int extra, double seconds) {
  World world(3);
  const long before = resident_bytes();
  world.add_foragers(extra);
  world.engine.run_for(1.0);
  const long after = resident_bytes();
  const double half = seconds / 2.0;
  const Window first = play(world.engine, half, "sandbox first half");
  const Window second = play(world.engine, half, "sandbox second half");
  std::printf(
      "world size 3 + %d foragers (%zu ants): %.2f game s per wall s in the first %.0f game s, %.2f in the "
      "next\n",
      extra, world.ants(), first.game_per_wall(), half, second.game_per_wall());
  std::printf(
      "  %.1f ms per frame; goal (f): <= 8 KiB (8,192 B) per ant: %.0f B per added ant after 1 s, "
      "RSS %.1f MB at the end\n",
      second.wall.total() / double(second.wall.seconds.size()) * 1e3, double(after - before) / extra,
      double(resident_bytes()) / 1e6);
}

}  // namespace

// fm_world_bench [hour_seconds] [sandbox_seconds] [--ants N] [--frames FILE] [--threads T]
//   hour_seconds: game seconds of the largest menu world (3600; 0 skips)
//   sandbox_seconds: game seconds with N more foragers (30; 0 skips; N 10,000)
//   --frames FILE: the last window's frame times, one frame a line
//   --threads T: the colony's passes on T threads (1)
int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // long runs show their figures as they come
  fm::Log::instance().set_min_level(fm::LogLevel::error);
  std::vector<double> numbers;
  int extra = 10000;
  const char* frames_file = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--ants") == 0 && i + 1 < argc) {
      extra = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames_file = argv[++i];
    } else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
      fm::TaskPool::shared().set_threads(std::atoi(argv[++i]));
    } else {
      numbers.push_back(std::atof(argv[i]));
    }
  }
  const double hour_seconds = numbers.size() > 0 ? numbers[0] : 3600.0;
  const double sandbox_seconds = numbers.size() > 1 ? numbers[1] : 30.0;
  if (hour_seconds > 0.0) run_hour(hour_seconds, frames_file);
  std::printf("the colony's passes on %d thread(s)\n", fm::TaskPool::shared().threads());
  if (sandbox_seconds > 0.0) run_sandbox(extra, sandbox_seconds);
  fm::bench::print_instruction_hint("fm_world_bench 120 0");
  return 0;
}
