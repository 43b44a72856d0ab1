#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/file_reading.h"

namespace fm {

// A folder of the player's files (the save slots, the preferences; see
// user_folders.h). Every file is named by a bare file name; names that could
// reach outside the folder are refused, since some come from what the player types.
class DataFolder {
 public:
  explicit DataFolder(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }
  // A bare file name: not empty, no path separator, not "." or "..", no
  // control characters.
  static bool is_valid_name(std::string_view name);

  // Writes through a temporary file that is flushed and renamed over the
  // old one, then flushes the folder, so a crash or power cut leaves either
  // the old or the new file whole. False (logged) when any step failed; the
  // old file is then untouched and no temporary file is left.
  bool write_text(std::string_view name, std::string_view text) const;
  // The one way the game writes a file, in this folder or anywhere else
  // (a screenshot, a report): a temporary file of this write's own (see
  // temporary_file.h) is written, flushed to the disk and renamed over
  // `target`. On failure `target` is unchanged, nothing is left behind,
  // and `error` says what went wrong. No folder is created on the way.
  static bool write_atomically(const std::filesystem::path& target, std::string_view bytes, std::string& error);
  // The file's text; empty when there is no such file, or when it cannot
  // be read or is no regular file of at most `limit` bytes, and then
  // `error` (if given) says why.
  std::optional<std::string> read_text(std::string_view name, std::string* error = nullptr,
                                       std::uintmax_t limit = save_file_limit) const;
  std::optional<std::vector<std::string>> read_lines(std::string_view name) const;
  bool exists(std::string_view name) const;
  bool remove(std::string_view name) const;
  // File names matching a pattern with '*' (any run) and '?' (one
  // character), such as "*savegame.dat", sorted by name.
  std::vector<std::string> list(std::string_view pattern) const;
  // Moves a file aside under a new, unused name; returns that name.
  std::optional<std::string> keep_aside(std::string_view name, std::string_view suffix) const;
  std::filesystem::path path_of(std::string_view name) const { return root_ / std::string(name); }
  // Removes what writes cut short by a crash or a kill left behind; a
  // running game's writes are left alone.
  void clear_stale_temporaries() const;

 private:
  bool sync_folder() const;
  static bool sync_folder(const std::filesystem::path& folder);
  std::filesystem::path root_;
};

bool matches_pattern(std::string_view text, std::string_view pattern);

}  // namespace fm
