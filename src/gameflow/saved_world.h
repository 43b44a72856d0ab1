#pragma once
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

namespace fm {

// One object line of a save, read but not yet built.
struct SavedObject {
  size_t line = 0;  // where it stands in the save, from 1
  std::string tag;  // "p", "q", "a", "aq", "am", "l", "fa", "fp", "fb", "e", "n"
  glm::vec3 position{0.0f};
  int caste = 0;                       // ant lines
  float energy = 1.0f;                 // "p": the player's enegy_level
  float growth = 0.0f;                 // "l"
  float food = 0.0f;                   // "l"
  std::string cave;                    // "n": the template's name
  bool active = false;                 // "n"
  std::vector<glm::vec3> wall_scales;  // "n", closed caves only; kept, not used
};

// A whole save as read from its lines: the header and the objects in order.
struct SavedWorld {
  int scene_index = 2;
  int is_sandbox_mode = 0;
  // The world option "nest workers feed the queen": a third header field,
  // written only when it is on, so other saves keep the two-field header
  // and a save without it loads with the option off.
  bool queen_fed = false;
  std::vector<SavedObject> objects;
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
// back and the next save overwriting the rest. Lines with an unknown tag
// are skipped, as older games skipped them.
SaveReading read_save_lines(const std::vector<std::string>& lines);
// The save's lines of text; a file read whole is split at line ends.
std::vector<std::string> split_lines(const std::string& text);
// The lines of a world, header first, in the order they are written.
std::vector<std::string> write_save_lines(const SavedWorld& world);
std::string join_lines(const std::vector<std::string>& lines);

}  // namespace fm
