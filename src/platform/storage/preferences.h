#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/data_folder.h"

namespace fm {

// The key-value preferences store: strings, ints and floats, kept in memory
// and written to "preferences.json" in the data folder on commit. A value
// of another type than the one asked for reads as the default.
class Preferences {
 public:
  static constexpr std::string_view file_name = "preferences.json";

  // Reads the file if there is one. A corrupt file is moved aside (kept, not
  // overwritten), a warning is logged, and the store starts empty.
  explicit Preferences(const DataFolder& folder);

  std::string get_string(std::string_view key, std::string_view fallback = "") const;
  int get_int(std::string_view key, int fallback = 0) const;
  float get_float(std::string_view key, float fallback = 0.0f) const;
  bool has_key(std::string_view key) const;

  void set_string(std::string_view key, std::string_view value);
  void set_int(std::string_view key, int value);
  void set_float(std::string_view key, float value);
  void delete_key(std::string_view key);
  void delete_all();

  // Writes the store atomically; false if it could not be written.
  bool commit();
  // For a run the player does not watch (headless, screenshots): from now
  // on a commit writes the file as it was read, with only the values of
  // `written_keys` as they are set (a save's stored copy, which that run
  // was asked to make); the rest changes in memory alone. A commit that
  // would change nothing writes nothing.
  void hold(std::vector<std::string> written_keys);
  // Whether the last commit failed, so that what was stored last is not
  // on the disk; a caller that did not see the commit can still tell.
  bool commit_failed() const { return commit_failed_; }

 private:
  const DataFolder& folder_;
  nlohmann::json values_ = nlohmann::json::object();
  bool commit_failed_ = false;
  std::optional<nlohmann::json> held_;  // the values as read, while held
  std::vector<std::string> written_keys_;
};

}  // namespace fm
