#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

namespace fm {

// One object line of a save, read but not yet built.
struct SavedObject {
  size_t line = 0;  // where it stands in the save, from 1
  // "p", "q", "a", "aq", "am", "l", "fa", "fp", "fb", "e", "n" (a built
  // cave), "ns" (a cave of the scene itself), "nd" (a cave of the scene
  // deleted in the nest view), "m" (a pheromone marker)
  std::string tag;
  glm::vec3 position{0.0f};
  int caste = 0;                               // ant lines
  float energy = 1.0f;                         // "p", "q": enegy_level
  float health = 1.0f;                         // "p", "q": health_level
  float water = 1.0f;                          // "q"
  float power = 1.0f;                          // "q"
  int body = 0;                                // "p": current_chracter, 0..3
  float growth = 0.0f;                         // "l"
  float food = 0.0f;                           // "l"
  std::string cave;                            // "n": the template's name; "ns": the scene cave's
  bool active = false;                         // "n", "ns"
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // "n"
  // "n", "ns": per open end ("Dock_out..." child, in order) two bits: 1 its
  // earth cap stands, 2 its build marker stands. Unset in older saves,
  // whose caves keep what their template has.
  std::optional<unsigned> docks;
  std::vector<float> wall_progress;    // "n", "ns", closed caves: 0..1 per wall still standing
  std::vector<glm::vec3> wall_scales;  // "n" of older saves, closed caves only; kept, not used
  float life_time = 0.0f;              // "m": seconds left
  int marker_kind = 0;                 // "m": 0 trail, 1 alarm
  glm::vec3 pointer{0.0f};             // "m": the fixed point it leads to; zero: none
  glm::vec3 direction{0.0f};           // "m": the way it points; zero: none
};

// A whole save as read from its lines: the header and the objects in order.
struct SavedWorld {
  int scene_index = 2;
  int is_sandbox_mode = 0;
  // The world option "nest workers feed the queen": the third header field.
  // Older saves without it load with the option off.
  bool queen_fed = false;
  // Seconds the world has been played: the fourth header field. A save
  // whose header has it ends with its check line; older saves (two or
  // three header fields) have neither and still load.
  float game_seconds = 0.0f;
  bool checked = true;  // read: whether the save had the check line
  std::vector<SavedObject> objects;
  // The colony's chart samples ("ch" lines), carried as they stand: the
  // history reads them itself, and a damaged one costs that sample only.
  std::vector<std::string> history;
};

// What a save may ask the game to build. A hostile or damaged file beyond
// these is refused with its line instead of exhausting the machine: piled
// objects cost far more than spread ones, since every pair touches.
struct SaveLimits {
  static constexpr size_t lines = 60000;
  static constexpr size_t ants = 10000;
  static constexpr size_t caves = 1000;
  static constexpr size_t piled_objects = 256;  // within one half-metre cell
  static constexpr size_t piled_caves = 2;      // within one metre cell
};

// Why a save cannot be used: the line (counted from 1) and what is wrong.
struct SaveProblem {
  size_t line = 0;
  std::string reason;
  std::string describe() const;  // "line 7: ..."
};

struct SaveReading {
  std::optional<SavedWorld> world;  // set when every line could be read
  SaveProblem problem;
};

// Reads every line before anything is built, so a damaged save is refused
// whole, with the first bad line named, instead of half a world coming
// back and the next save overwriting the rest. A save with a check line
// must match it (line count and checksum), so a file cut short or with a
// changed byte is refused too. Lines with an unknown tag are skipped, as
// older games skipped them.
SaveReading read_save_lines(const std::vector<std::string>& lines);
// The save's lines of text; a file read whole is split at line ends.
std::vector<std::string> split_lines(const std::string& text);
// The lines of a world, header first, in the order they are written, and
// the check line last.
std::vector<std::string> write_save_lines(const SavedWorld& world);
std::string join_lines(const std::vector<std::string>& lines);

}  // namespace fm
