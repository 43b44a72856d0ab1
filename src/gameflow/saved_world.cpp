#include "gameflow/saved_world.h"

#include <cmath>
#include <map>
#include <string_view>
#include <tuple>

#include "gameflow/save_text.h"

namespace fm {

std::string SaveProblem::describe() const { return "line " + std::to_string(line) + ": " + reason; }

namespace {

using Fields = std::vector<std::string_view>;

constexpr std::string_view check_tag = "end";
constexpr std::string_view history_tag = "ch";  // a chart sample of the colony's history
constexpr int player_bodies = 4;                // worker, queen, male, winged queen
constexpr int marker_kinds = 2;                 // trail, alarm
constexpr unsigned most_docks = 8;
constexpr float longest_marker_life = 1e6f;
constexpr float farthest_place = 1e6f;  // metres from the origin, as content allows

bool is_ant(std::string_view tag) { return tag == "a" || tag == "aq" || tag == "am"; }
bool is_cave(std::string_view tag) { return tag == "n" || tag == "ns"; }

// Reads one object line into `out`; an empty result means it was read,
// otherwise it says what is wrong with it. `checked` is the layout of
// saves with a check line, whose caves carry their turn, open ends and
// dig progress.
class LineReader {
 public:
  LineReader(const Fields& fields, bool checked) : fields_(fields), checked_(checked) {}

  std::string read(SavedObject& out) {
    out.tag = std::string(fields_[0]);
    if (fields_.size() < 4) return "fewer than four fields";
    for (int axis = 0; axis < 3; ++axis) {
      const auto value = parse_float(fields_[static_cast<size_t>(axis) + 1]);
      if (!value) return "the position is not a number";
      if (std::abs(*value) > farthest_place) return "the position is outside the world";
      out.position[axis] = *value;
    }
    const std::string_view tag = fields_[0];
    if (tag == "p") return player(out);
    if (tag == "q") return queen(out);
    if (is_ant(tag)) return whole(4, out.caste, "the caste");
    if (tag == "l")
      return first_problem({number(4, out.growth, "the larva's growth"), number(5, out.food, "the larva's food")});
    if (tag == "n" && !checked_) return older_cave(out);
    if (is_cave(tag) && checked_) return cave(out);
    if (tag == "nd" && checked_) return deleted_cave(out);
    if (tag == "m" && checked_) return marker(out);
    return {};
  }

 private:
  static std::string first_problem(std::initializer_list<std::string> problems) {
    for (const std::string& problem : problems) {
      if (!problem.empty()) return problem;
    }
    return {};
  }
  std::string number(size_t index, float& out, const char* what) const {
    const auto value = index < fields_.size() ? parse_float(fields_[index]) : std::nullopt;
    if (!value) return std::string(what) + " is not a number";
    out = *value;
    return {};
  }
  // A field that older saves lack keeps its default when absent.
  std::string optional_number(size_t index, float& out, const char* what) const {
    return index < fields_.size() ? number(index, out, what) : std::string();
  }
  std::string whole(size_t index, int& out, const char* what) const {
    const auto value = index < fields_.size() ? parse_int(fields_[index]) : std::nullopt;
    if (!value) return std::string(what) + " is not a whole number";
    out = *value;
    return {};
  }
  std::string vector(size_t index, glm::vec3& out, const char* what) const {
    for (int axis = 0; axis < 3; ++axis) {
      std::string problem = number(index + static_cast<size_t>(axis), out[axis], what);
      if (!problem.empty()) return problem;
    }
    return {};
  }

  std::string player(SavedObject& out) const {
    std::string problem = first_problem(
        {number(4, out.energy, "the player's energy"), optional_number(5, out.health, "the player's health")});
    if (!problem.empty() || fields_.size() <= 6) return problem;
    problem = whole(6, out.body, "the player's body");
    if (problem.empty() && (out.body < 0 || out.body >= player_bodies)) return "the player's body is out of range";
    return problem;
  }
  std::string queen(SavedObject& out) const {
    return first_problem({whole(4, out.caste, "the caste"), optional_number(5, out.health, "the queen's health"),
                          optional_number(6, out.energy, "the queen's energy"),
                          optional_number(7, out.water, "the queen's water"),
                          optional_number(8, out.power, "the queen's power")});
  }
  std::string name_and_flag(SavedObject& out) const {
    if (fields_.size() < 6 || fields_[4].empty()) return "a cave needs a name and an open flag";
    out.cave = std::string(fields_[4]);
    const auto active = parse_flag(fields_[5]);
    if (!active) return "the cave's open flag is neither True nor False";
    out.active = *active;
    return {};
  }
  // Older saves: the name, the flag and, for a closed cave, wall scales
  // that nothing reads.
  std::string older_cave(SavedObject& out) const {
    if (std::string problem = name_and_flag(out); !problem.empty()) return problem;
    if (out.active) return {};
    if ((fields_.size() - 6) % 3 != 0) return "a wall scale is missing a part";
    for (size_t i = 6; i + 2 < fields_.size(); i += 3) {
      glm::vec3 scale;
      if (!vector(i, scale, "a wall scale").empty()) return "a wall scale is not a number";
      out.wall_scales.push_back(scale);
    }
    return {};
  }
  // The name, the flag, the turn (w;x;y;z), the open ends, then for a
  // closed cave the dig progress of each wall.
  std::string cave(SavedObject& out) const {
    if (std::string problem = name_and_flag(out); !problem.empty()) return problem;
    if (fields_.size() < 11) return "a cave needs its turn and its open ends";
    float turn[4];
    for (size_t i = 0; i < 4; ++i) {
      if (std::string problem = number(6 + i, turn[i], "the cave's turn"); !problem.empty()) return problem;
    }
    const glm::quat rotation(turn[0], turn[1], turn[2], turn[3]);
    if (std::abs(glm::length(rotation) - 1.0f) > 1e-3f) return "the cave's turn is out of range";
    out.rotation = rotation;  // kept as written, so that writing it again gives the same text
    int docks = 0;
    if (std::string problem = whole(10, docks, "the cave's open ends"); !problem.empty()) return problem;
    if (docks < 0 || static_cast<unsigned>(docks) >= (1u << (2 * most_docks)))
      return "the cave's open ends are out of range";
    out.docks = static_cast<unsigned>(docks);
    if (out.active && fields_.size() > 11) return "an open cave has no walls to dig";
    for (size_t i = 11; i < fields_.size(); ++i) {
      float progress = 0.0f;
      if (std::string problem = number(i, progress, "a wall's dig progress"); !problem.empty()) return problem;
      if (progress < 0.0f || progress > 1.0f) return "a wall's dig progress is out of range";
      out.wall_progress.push_back(progress);
    }
    return {};
  }
  std::string deleted_cave(SavedObject& out) const {
    if (fields_.size() != 5 || fields_[4].empty()) return "a deleted cave needs its name";
    out.cave = std::string(fields_[4]);
    return {};
  }
  std::string marker(SavedObject& out) const {
    if (fields_.size() != 12) return "a marker needs its life, kind, point and direction";
    std::string problem = first_problem(
        {number(4, out.life_time, "the marker's life"), whole(5, out.marker_kind, "the marker's kind"),
         vector(6, out.pointer, "the marker's point"), vector(9, out.direction, "the marker's direction")});
    if (!problem.empty()) return problem;
    if (out.life_time < 0.0f || out.life_time > longest_marker_life) return "the marker's life is out of range";
    if (out.marker_kind < 0 || out.marker_kind >= marker_kinds) return "the marker's kind is out of range";
    return {};
  }

  const Fields& fields_;
  bool checked_;
};

bool is_known_tag(std::string_view tag, bool checked) {
  for (const char* known : {"p", "q", "a", "aq", "am", "l", "fa", "fp", "fb", "e", "n"}) {
    if (tag == known) return true;
  }
  return checked && (tag == "ns" || tag == "nd" || tag == "m");
}

// Counts what a save asks for and says where it asks for too much.
class LimitCheck {
 public:
  std::string add(const SavedObject& object) {
    if (is_ant(object.tag) && ++ants_ > SaveLimits::ants) return "more ants than a world may hold";
    if (object.tag == "ns" || object.tag == "nd") return {};  // the scene's own caves are never made
    if (object.tag == "n") {
      if (++caves_ > SaveLimits::caves) return "more caves than a nest may hold";
      if (++cave_cells_[cell(object.position, 1.0f)] > SaveLimits::piled_caves) return "caves piled on one place";
    } else if (object.tag != "p" && object.tag != "q") {
      if (++cells_[cell(object.position, 0.5f)] > SaveLimits::piled_objects)
        return "too many objects piled on one point";
    }
    return {};
  }

 private:
  using Cell = std::tuple<long long, long long, long long>;
  static Cell cell(glm::vec3 p, float size) {
    const auto at = [size](float v) { return static_cast<long long>(std::floor(v / size)); };
    return {at(p.x), at(p.y), at(p.z)};
  }
  size_t ants_ = 0;
  size_t caves_ = 0;
  std::map<Cell, size_t> cells_;
  std::map<Cell, size_t> cave_cells_;
};

std::string check_line_of(const std::vector<std::string>& lines) {
  return std::string(check_tag) + ";" + std::to_string(lines.size()) + ";" + checksum_text(join_lines(lines));
}

// A save with a check line must end with one that counts and sums the
// lines before it; 0 when it does, else the line to name.
SaveProblem verify_check_line(const std::vector<std::string>& lines) {
  const Fields last = split_fields(lines.back());
  if (lines.size() < 2 || last.size() != 3 || last[0] != check_tag) {
    return {lines.size() + 1, "the save is cut short: its check line is missing"};
  }
  const std::vector<std::string> body(lines.begin(), lines.end() - 1);
  if (lines.back() != check_line_of(body)) {
    const auto counted = parse_int(last[1]);
    if (!counted || static_cast<size_t>(*counted) != body.size()) {
      return {lines.size(),
              "the check line counts " + std::string(last[1]) + " lines, the save has " + std::to_string(body.size())};
    }
    return {lines.size(), "the lines do not match their checksum: the save is damaged"};
  }
  return {};
}

}  // namespace

SaveReading read_save_lines(const std::vector<std::string>& lines) {
  SaveReading reading;
  const auto refuse = [&reading](size_t line, std::string reason) {
    reading.problem = {line, std::move(reason)};
    return reading;
  };
  if (lines.empty()) return refuse(1, "the save is empty");
  if (lines.size() > SaveLimits::lines)
    return refuse(SaveLimits::lines + 1, "the save has more lines than a world may");
  SavedWorld world;
  const Fields header = split_fields(lines[0]);
  const auto scene = parse_int(header[0]);
  const auto sandbox = header.size() >= 2 ? parse_int(header[1]) : std::nullopt;
  if (!scene || !sandbox) return refuse(1, "the first line is not a save header");
  world.scene_index = *scene;
  world.is_sandbox_mode = *sandbox;
  if (header.size() >= 3) {
    const auto fed = parse_flag(header[2]);
    if (!fed) return refuse(1, "the queen's feeding option is neither True nor False");
    world.queen_fed = *fed;
  }
  world.checked = header.size() >= 4;
  if (world.checked) {
    const auto seconds = parse_float(header[3]);
    if (!seconds || *seconds < 0.0f) return refuse(1, "the game's clock is not a number of seconds");
    world.game_seconds = *seconds;
    if (SaveProblem problem = verify_check_line(lines); problem.line) return refuse(problem.line, problem.reason);
  }
  const size_t object_lines = world.checked ? lines.size() - 1 : lines.size();
  LimitCheck limits;
  for (size_t i = 1; i < object_lines; ++i) {
    const Fields fields = split_fields(lines[i]);
    if (fields[0] == history_tag) {
      world.history.push_back(lines[i]);
      continue;
    }
    SavedObject object;
    object.line = i + 1;
    std::string problem = LineReader(fields, world.checked).read(object);
    if (problem.empty() && is_known_tag(object.tag, world.checked)) problem = limits.add(object);
    if (!problem.empty()) return refuse(i + 1, std::move(problem));
    if (is_known_tag(object.tag, world.checked)) world.objects.push_back(std::move(object));
  }
  // Every save has its player's line right after the header; an older save
  // without one was cut short (a save of today's form was cut in its header).
  if (!world.checked && (world.objects.empty() || world.objects.front().tag != "p")) {
    return refuse(2, "the save is cut short: the player's line is missing");
  }
  reading.world = std::move(world);
  return reading;
}

// A line end closes a line and does not open another, so "a\nb\n" gives two lines, while an empty
// line in the middle is kept and later lines keep their numbers. A "\r" before the line end is
// dropped, otherwise it would stick to the last field and spoil its number or flag.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

namespace {

void add_vector(std::vector<std::string>& fields, glm::vec3 v) {
  for (int axis = 0; axis < 3; ++axis) fields.push_back(format_float(v[axis]));
}

void add_cave_fields(std::vector<std::string>& fields, const SavedObject& object) {
  fields.push_back(object.cave);
  fields.push_back(format_flag(object.active));
  const glm::quat& turn = object.rotation;
  for (const float part : {turn.w, turn.x, turn.y, turn.z}) fields.push_back(format_float(part));
  fields.push_back(format_int(object.docks.value_or(0)));
  if (!object.active) {
    for (const float progress : object.wall_progress) fields.push_back(format_float(progress));
  }
}

std::string object_line(const SavedObject& object) {
  std::vector<std::string> fields{object.tag};
  add_vector(fields, object.position);
  const std::string& tag = object.tag;
  if (tag == "p") {
    fields.push_back(format_float(object.energy));
    fields.push_back(format_float(object.health));
    fields.push_back(format_int(object.body));
  }
  if (tag == "q") {
    fields.push_back(format_int(object.caste));
    for (const float need : {object.health, object.energy, object.water, object.power}) {
      fields.push_back(format_float(need));
    }
  }
  if (is_ant(tag)) fields.push_back(format_int(object.caste));
  if (tag == "l") {
    fields.push_back(format_float(object.growth));
    fields.push_back(format_float(object.food));
  }
  if (is_cave(tag)) add_cave_fields(fields, object);
  if (tag == "nd") fields.push_back(object.cave);
  if (tag == "m") {
    fields.push_back(format_float(object.life_time));
    fields.push_back(format_int(object.marker_kind));
    add_vector(fields, object.pointer);
    add_vector(fields, object.direction);
  }
  return join_fields(fields);
}

}  // namespace

std::vector<std::string> write_save_lines(const SavedWorld& world) {
  std::vector<std::string> lines;
  lines.reserve(world.objects.size() + 2);
  lines.push_back(join_fields({format_int(world.scene_index), format_int(world.is_sandbox_mode),
                               format_flag(world.queen_fed), format_float(world.game_seconds)}));
  for (const SavedObject& object : world.objects) lines.push_back(object_line(object));
  for (const std::string& line : world.history) lines.push_back(line);
  lines.push_back(check_line_of(lines));
  return lines;
}

// The last line gets its line end too, which split_lines reads back without an extra empty line.
std::string join_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace fm
