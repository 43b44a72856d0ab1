/*
 * Converts a save between its lines of text and a SavedWorld. On reading, the header is checked
 * first, then a LineReader fills one SavedObject for each further line, and the first fault ends
 * the reading with its line number and no world. On writing, the header and objects go out in the
 * same field order, so the index numbers in LineReader and the order of the pushes in object_line
 * must change together.
 */
#include "gameflow/saved_world.h"

#include <string_view>

#include "gameflow/save_text.h"

namespace fm {

std::string SaveProblem::describe() const { return "line " + std::to_string(line) + ": " + reason; }

namespace {

using Fields = std::vector<std::string_view>;

// Reads one object line into `out`; an empty result means it was read,
// otherwise it says what is wrong with it.
class LineReader {
 public:
  // Only a reference is kept, so the fields must live as long as the reader.
  explicit LineReader(const Fields& fields) : fields_(fields) {}

  // Fields 0 to 3 are the tag and position on each line; what follows from field 4 depends on the
  // tag. Tags with nothing more to read end with an empty result, and any extra fields they carry
  // are ignored.
  std::string read(SavedObject& out) {
    out.tag = std::string(fields_[0]);
    if (fields_.size() < 4) return "fewer than four fields";
    for (int axis = 0; axis < 3; ++axis) {
      const auto value = parse_float(fields_[static_cast<size_t>(axis) + 1]);
      if (!value) return "the position is not a number";
      out.position[axis] = *value;
    }
    const std::string_view tag = fields_[0];
    if (tag == "p") return number(4, out.energy, "the player's energy");
    if (tag == "q" || tag == "a" || tag == "aq" || tag == "am") return whole(4, out.caste, "the caste");
    if (tag == "l") {
      std::string problem = number(4, out.growth, "the larva's growth");
      // The food is looked at only once the growth has been read, so the first bad field is the
      // one reported.
      return problem.empty() ? number(5, out.food, "the larva's food") : problem;
    }
    if (tag == "n") return cave(out);
    return {};
  }

 private:
  std::string number(size_t index, float& out, const char* what) const {
    // A missing field is treated like an unreadable one, so a short line gets a reason instead of
    // a read past the end.
    const auto value = index < fields_.size() ? parse_float(fields_[index]) : std::nullopt;
    if (!value) return std::string(what) + " is not a number";
    out = *value;
    return {};
  }
  std::string whole(size_t index, int& out, const char* what) const {
    const auto value = index < fields_.size() ? parse_int(fields_[index]) : std::nullopt;
    if (!value) return std::string(what) + " is not a whole number";
    out = *value;
    return {};
  }
  std::string cave(SavedObject& out) const {
    if (fields_.size() < 6 || fields_[4].empty()) return "a cave needs a name and an open flag";
    out.cave = std::string(fields_[4]);
    const auto active = parse_flag(fields_[5]);
    if (!active) return "the cave's open flag is neither True nor False";
    out.active = *active;
    // An open cave is complete here; wall scales after its flag are neither checked nor kept.
    if (out.active) return {};
    // Scales come as x, y, z triples from field 6 on. A closed cave with 12 fields has two of
    // them, one with 10 fields has a part too many and is refused, and one with exactly 6 has no
    // walls.
    if ((fields_.size() - 6) % 3 != 0) return "a wall scale is missing a part";
    for (size_t i = 6; i + 2 < fields_.size(); i += 3) {
      glm::vec3 scale;
      for (int axis = 0; axis < 3; ++axis) {
        const auto value = parse_float(fields_[i + static_cast<size_t>(axis)]);
        if (!value) return "a wall scale is not a number";
        scale[axis] = *value;
      }
      out.wall_scales.push_back(scale);
    }
    return {};
  }

  const Fields& fields_;
};

bool is_known_tag(std::string_view tag) {
  for (const char* known : {"p", "q", "a", "aq", "am", "l", "fa", "fp", "fb", "e", "n"}) {
    if (tag == known) return true;
  }
  return false;
}

}  // namespace

// Nothing of a partly read world gets out: objects gather in a local world that moves into the
// result only after the last line has passed.
SaveReading read_save_lines(const std::vector<std::string>& lines) {
  SaveReading reading;
  // Returns a copy of the reading with the problem set and the world still empty, which is how
  // callers tell a refusal.
  const auto refuse = [&reading](size_t line, std::string reason) {
    reading.problem = {line, std::move(reason)};
    return reading;
  };
  if (lines.empty()) return refuse(1, "the save is empty");
  SavedWorld world;
  const Fields header = split_fields(lines[0]);
  const auto scene = parse_int(header[0]);
  // A header needs two whole numbers, such as "2;0"; with one field the second stays empty and the
  // save is refused.
  const auto sandbox = header.size() >= 2 ? parse_int(header[1]) : std::nullopt;
  if (!scene || !sandbox) return refuse(1, "the first line is not a save header");
  world.scene_index = *scene;
  world.is_sandbox_mode = *sandbox;
  if (header.size() >= 3) {
    const auto fed = parse_flag(header[2]);
    if (!fed) return refuse(1, "the queen's feeding option is neither True nor False");
    world.queen_fed = *fed;
  }
  for (size_t i = 1; i < lines.size(); ++i) {
    const Fields fields = split_fields(lines[i]);
    SavedObject object;
    object.line = i + 1;
    std::string problem = LineReader(fields).read(object);
    if (!problem.empty()) return refuse(i + 1, std::move(problem));
    // The tag is tested after the line was read, so an unknown tag still needs four fields and a
    // numeric position. A blank line therefore refuses the save instead of being skipped.
    if (is_known_tag(object.tag)) world.objects.push_back(std::move(object));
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

std::vector<std::string> position_fields(const SavedObject& object) {
  return {object.tag, format_float(object.position.x), format_float(object.position.y),
          format_float(object.position.z)};
}

// Each tag adds the fields LineReader expects from index 4 on, in that order. The walls are
// written only for a closed cave, which is also the only case where they are read.
std::string object_line(const SavedObject& object) {
  std::vector<std::string> fields = position_fields(object);
  const std::string& tag = object.tag;
  if (tag == "p") fields.push_back(format_float(object.energy));
  if (tag == "q" || tag == "a" || tag == "aq" || tag == "am") fields.push_back(format_int(object.caste));
  if (tag == "l") {
    fields.push_back(format_float(object.growth));
    fields.push_back(format_float(object.food));
  }
  if (tag == "n") {
    fields.push_back(object.cave);
    fields.push_back(format_flag(object.active));
    if (!object.active) {
      for (const glm::vec3& scale : object.wall_scales) {
        for (int axis = 0; axis < 3; ++axis) fields.push_back(format_float(scale[axis]));
      }
    }
  }
  return join_fields(fields);
}

}  // namespace

std::vector<std::string> write_save_lines(const SavedWorld& world) {
  std::vector<std::string> lines;
  lines.reserve(world.objects.size() + 1);
  std::string header = format_int(world.scene_index) + ";" + format_int(world.is_sandbox_mode);
  // With the option on the header is "2;0;True", with it off just "2;0".
  if (world.queen_fed) header += std::string(";") + format_flag(true);
  lines.push_back(std::move(header));
  for (const SavedObject& object : world.objects) lines.push_back(object_line(object));
  return lines;
}

// The last line gets its line end too, which split_lines reads back without an extra empty line.
std::string join_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace fm
