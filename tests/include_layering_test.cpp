// The wall between the engine and the game, and the edges between the
// game's folders, are kept by reading every #include under src/. An edge
// that is not in the table below fails here, so a new one is a decision
// written down (with docs/architecture.md), never an accident.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fm {
namespace {

namespace fs = std::filesystem;

// A part of the program, as the wall sees it: a folder of src/, except
// that the renderer is a room of the engine the game never sees.
using Part = std::string;

struct Include {
  std::string file;  // relative to src/
  int line = 0;
  std::string target;  // as written between the quotes or brackets
  bool system = false;
};

// What each part may include besides itself. The engine includes nothing
// of the game; app/ is the program and may include everything. The game
// folders include each other where the game's own fields cross them (an
// insect is an ant, a larva knows the camera rig, the nest view asks
// whether the world is a sandbox).
const std::map<Part, std::set<Part>>& allowed_edges() {
  static const std::map<Part, std::set<Part>> edges = {
      {"platform", {}},
      {"platform/render", {"platform"}},
      {"publisher", {"platform"}},
      {"brood", {"platform", "colony", "player", "presentation", "wildlife"}},
      {"colony", {"platform", "brood", "nest", "player", "wildlife"}},
      {"nest", {"platform", "colony", "gameflow"}},
      {"wildlife", {"platform", "brood", "colony", "player"}},
      {"player", {"platform", "brood", "colony", "nest", "presentation", "wildlife"}},
      {"presentation", {"platform", "gameflow", "nest", "player", "publisher"}},
      {"gameflow", {"platform", "brood", "colony", "nest", "player"}},
      {"app",
       {"platform", "platform/render", "publisher", "brood", "colony", "nest", "wildlife", "player", "presentation",
        "gameflow"}},
  };
  return edges;
}

// Libraries below the engine: only the engine wraps them (and the program
// opens its window and entry point with SDL).
const std::vector<std::string>& engine_libraries() {
  static const std::vector<std::string> prefixes = {"SDL",
                                                    "epoxy/",
                                                    "GL/",
                                                    "imgui",
                                                    "stb_",
                                                    "bt",
                                                    "LinearMath/",
                                                    "BulletCollision/",
                                                    "BulletDynamics/",
                                                    "Recast",
                                                    "Detour",
                                                    "ft2build",
                                                    "freetype",
                                                    "fontconfig/",
                                                    "unicode/",
                                                    "tbb/",
                                                    "oneapi/"};
  return prefixes;
}

bool may_use_engine_libraries(const Part& part) {
  return part == "platform" || part == "platform/render" || part == "app";
}

Part part_of(const std::string& path) {
  if (path.starts_with("platform/render/")) return "platform/render";
  const size_t slash = path.find('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool is_engine_library(const std::string& target) {
  return std::any_of(engine_libraries().begin(), engine_libraries().end(),
                     [&](const std::string& prefix) { return target.starts_with(prefix); });
}

// One line per include that crosses the wall or an edge not in the table.
std::vector<std::string> layering_faults(const std::vector<Include>& includes) {
  std::vector<std::string> faults;
  for (const Include& include : includes) {
    const Part from = part_of(include.file);
    const std::string where = include.file + ":" + std::to_string(include.line) + " includes " + include.target;
    const auto edges = allowed_edges().find(from);
    if (edges == allowed_edges().end()) {
      faults.push_back(where + ": src/" + from + " is not a part the layering knows");
      continue;
    }
    if (include.system) {
      if (is_engine_library(include.target) && !may_use_engine_libraries(from))
        faults.push_back(where + ": only the engine layer uses this library");
      continue;
    }
    const Part to = part_of(include.target);
    if (to.empty() || to == from || !allowed_edges().contains(to)) continue;  // a neighbour or a test header
    if (!edges->second.contains(to)) faults.push_back(where + ": " + from + " may not include " + to);
  }
  return faults;
}

std::vector<Include> includes_of(const fs::path& file, const std::string& relative) {
  std::vector<Include> found;
  std::ifstream in(file);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (!line.starts_with("#include ")) continue;
    const size_t open = line.find_first_of("\"<", 9);
    if (open == std::string::npos) continue;
    const char close = line[open] == '"' ? '"' : '>';
    const size_t end = line.find(close, open + 1);
    if (end == std::string::npos) continue;
    found.push_back({relative, number, line.substr(open + 1, end - open - 1), close == '>'});
  }
  return found;
}

std::vector<Include> includes_under_src() {
  const fs::path src = fs::path(FM_SOURCE_DIR) / "src";
  std::vector<Include> all;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    const std::vector<Include> found = includes_of(entry.path(), fs::relative(entry.path(), src).generic_string());
    all.insert(all.end(), found.begin(), found.end());
  }
  return all;
}

TEST(IncludeLayering, EverySourceFileKeepsToTheTable) {
  const std::vector<Include> includes = includes_under_src();
  ASSERT_GT(includes.size(), 500u) << "the sources under " FM_SOURCE_DIR "/src were not read";
  std::string faults;
  for (const std::string& fault : layering_faults(includes)) faults += fault + "\n";
  EXPECT_EQ(faults, "");
}

struct LayeringCase {
  const char* label;
  Include include;
  const char* fault;  // a part of the fault's text, or "" when the include is allowed
};

TEST(IncludeLayering, RefusesWhatCrossesTheWall) {
  const LayeringCase cases[] = {
      {"the engine reaching into the game",
       {"platform/core/engine.cpp", 3, "colony/ant_brain.h", false},
       "platform may not include colony"},
      {"the renderer reaching into the game",
       {"platform/render/renderer.cpp", 5, "nest/chamber.h", false},
       "platform/render may not include nest"},
      {"the game reaching into the renderer",
       {"colony/ant_core.cpp", 9, "platform/render/renderer.h", false},
       "colony may not include platform/render"},
      {"a game folder including the program",
       {"gameflow/loader.cpp", 2, "app/command_line.h", false},
       "gameflow may not include app"},
      {"the game using a library the engine wraps",
       {"player/player_brain.cpp", 4, "SDL.h", true},
       "only the engine layer"},
      {"a folder nobody placed", {"tools/thing.cpp", 1, "platform/core/scene.h", false}, "not a part"},
      {"the engine using its own rooms", {"platform/physics/collider.cpp", 1, "platform/core/object.h", false}, ""},
      {"the program using the renderer", {"app/game_view.cpp", 8, "platform/render/renderer.h", false}, ""},
      {"an insect built on the ant", {"wildlife/insect_brain.h", 2, "colony/ant_brain.h", false}, ""},
      {"a neighbour in the same folder", {"nest/chamber.cpp", 1, "chamber.h", false}, ""},
      {"the standard library", {"colony/heading.cpp", 1, "cmath", true}, ""},
  };
  for (const LayeringCase& c : cases) {
    const std::vector<std::string> faults = layering_faults({c.include});
    if (std::string(c.fault).empty()) {
      EXPECT_TRUE(faults.empty()) << c.label << ": " << (faults.empty() ? "" : faults.front());
    } else {
      ASSERT_EQ(faults.size(), 1u) << c.label;
      EXPECT_NE(faults.front().find(c.fault), std::string::npos) << c.label << ": " << faults.front();
      EXPECT_NE(faults.front().find(c.include.file), std::string::npos) << c.label << " names the file";
    }
  }
}

}  // namespace
}  // namespace fm
