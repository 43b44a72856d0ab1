#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fm {

// The game's content as named files ("scenes/game.json",
// "templates/worker.json"): every content read goes through here, so the
// same game runs from a folder on a desktop or from the assets packed into
// an Android APK. Names use '/' and stay inside the content; a name with a
// ".." part, a leading '/' or a '\\' is never found.
class ContentFiles {
 public:
  virtual ~ContentFiles() = default;

  // The whole file, or nothing when there is no such file; a file that is
  // there but cannot be read, or is larger than content files may be
  // (content_file_limit), throws ContentError naming it and why.
  virtual std::optional<std::string> read(std::string_view name) const = 0;
  virtual bool contains(std::string_view name) const = 0;
  // Every file below `folder` ("" for all) whose name ends in `extension`,
  // as content names, sorted.
  virtual std::vector<std::string> list(std::string_view folder, std::string_view extension) const = 0;
  // Where the file is or would be, for messages.
  virtual std::string describe(std::string_view name) const = 0;

  // The file's text; a missing file throws ContentError naming it and the
  // content it was looked for in.
  std::string read_required(std::string_view name) const;

  static bool is_valid_name(std::string_view name);
};

}  // namespace fm
