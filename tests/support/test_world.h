#pragma once
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/engine.h"

namespace fm::testing {

// A whole file as it lies on disk; empty when it cannot be read.
inline std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::string text(static_cast<size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  return text;
}

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("formicarium-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::filesystem::path fixture_content() { return std::filesystem::path(FM_TEST_FIXTURES_DIR) / "content"; }

// The game's own content with a temporary data folder and a fixed frame.
inline EngineSettings game_content_settings(const std::filesystem::path& data_dir, float frame_time = 1.0f / 60.0f,
                                            uint64_t seed = 1) {
  EngineSettings s;
  s.content_dir = FM_SOURCE_CONTENT_DIR;
  s.data_dir = data_dir;
  s.log_to_file = false;
  s.frame_time = frame_time;
  s.seed = seed;
  s.language = "zh";  // the game's own, whatever the machine's locale
  return s;
}

// An engine on the test fixtures' content, a temporary data folder and the
// manual clock: the smallest world a behaviour can be shown in.
class TestWorld {
 public:
  explicit TestWorld(float frame_time = 0.02f, uint64_t seed = 1) : engine_(settings(frame_time, seed)) {}

  Engine& engine() { return engine_; }
  Scene& scene() { return engine_.scene(); }
  const std::filesystem::path& data_path() const { return data_.path(); }
  void frames(int count) { engine_.run_frames(count); }

 private:
  EngineSettings settings(float frame_time, uint64_t seed) {
    EngineSettings s;
    s.content_dir = fixture_content();
    s.data_dir = data_.path();
    s.seed = seed;
    s.frame_time = frame_time;
    s.log_to_file = false;
    s.language = "zh";
    return s;
  }
  TempFolder data_;
  Engine engine_;
};

}  // namespace fm::testing
