#include "platform/storage/preferences.h"

#include "platform/content/json_parse.h"
#include "platform/core/log.h"

namespace fm {

Preferences::Preferences(const DataFolder& folder) : folder_(folder) {
  std::string error;
  const auto text = folder_.read_text(file_name, &error, preferences_file_limit);
  if (!text && error.empty()) return;  // none yet
  nlohmann::json parsed;
  JsonFault fault;
  if (text && parse_json(*text, parsed, fault) && parsed.is_object()) {
    values_ = std::move(parsed);
    return;
  }
  // Kept, never overwritten by the next commit: the player may want it back.
  const auto aside = folder_.keep_aside(file_name, ".corrupt");
  log_warning("the preferences file ", folder_.path_of(file_name).string(),
              text ? " is corrupt" : " cannot be read (" + error + ")", "; using defaults",
              aside ? " (kept as " + *aside + ")" : "");
}

std::string Preferences::get_string(std::string_view key, std::string_view fallback) const {
  auto found = values_.find(key);
  return found != values_.end() && found->is_string() ? found->get<std::string>() : std::string(fallback);
}

int Preferences::get_int(std::string_view key, int fallback) const {
  auto found = values_.find(key);
  return found != values_.end() && found->is_number_integer() ? found->get<int>() : fallback;
}

float Preferences::get_float(std::string_view key, float fallback) const {
  auto found = values_.find(key);
  return found != values_.end() && found->is_number_float() ? found->get<float>() : fallback;
}

bool Preferences::has_key(std::string_view key) const { return values_.contains(key); }

void Preferences::set_string(std::string_view key, std::string_view value) { values_[std::string(key)] = value; }
void Preferences::set_int(std::string_view key, int value) { values_[std::string(key)] = value; }
void Preferences::set_float(std::string_view key, float value) {
  values_[std::string(key)] = static_cast<double>(value);
}
void Preferences::delete_key(std::string_view key) { values_.erase(std::string(key)); }
void Preferences::delete_all() { values_ = nlohmann::json::object(); }

void Preferences::hold(std::vector<std::string> written_keys) {
  if (!held_) held_ = values_;
  written_keys_ = std::move(written_keys);
}

bool Preferences::commit() {
  nlohmann::json written = values_;
  if (held_) {
    written = *held_;
    for (const std::string& key : written_keys_) {
      if (values_.contains(key)) {
        written[key] = values_[key];
      } else {
        written.erase(key);
      }
    }
    if (written == *held_) {
      commit_failed_ = false;
      return true;
    }
  }
  commit_failed_ = !folder_.write_text(file_name, written.dump(2));
  if (held_ && !commit_failed_) held_ = std::move(written);
  return !commit_failed_;
}

}  // namespace fm
