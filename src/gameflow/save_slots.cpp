#include "gameflow/save_slots.h"

#include <chrono>
#include <ctime>

#include "gameflow/slot_name.h"
#include "platform/core/log.h"

namespace fm {

namespace fs = std::filesystem;

std::vector<std::string> SaveSlots::list() const {
  clear_leftovers();
  std::vector<std::string> slots;
  for (std::string& file : folder_.list(slot_pattern)) {
    // The pattern alone is not enough: a file that yields no display name is not a slot. The name
    // is tested before it is moved from.
    if (!slot_display_name(file).empty()) slots.push_back(std::move(file));
  }
  return slots;
}

void SaveSlots::clear_leftovers() const {
  // A save killed before its rename leaves only its temporary file (named
  // after the slot by older versions of the game).
  folder_.clear_stale_temporaries();
  for (const std::string& file : folder_.list("*savegame.dat*.tmp")) folder_.remove(file);
}

std::string SaveSlots::path_of(const std::string& file) const { return (folder_.root() / file).string(); }

std::optional<std::string> SaveSlots::file_of(const std::string& path) const {
  const fs::path given(path);
  const std::string file = given.filename().string();
  if (!DataFolder::is_valid_name(file)) return std::nullopt;
  std::error_code ec;
  const fs::path folder = given.parent_path();
  if (folder.lexically_normal() != folder_.root().lexically_normal() && !fs::equivalent(folder, folder_.root(), ec)) {
    return std::nullopt;
  }
  return file;
}

bool SaveSlots::has_backup(const std::string& file) const { return folder_.exists(slot_backup_name(file)); }

std::optional<std::vector<std::string>> SaveSlots::read_lines(const std::string& file) const {
  const auto text = folder_.read_text(file);
  if (!text) return std::nullopt;
  return split_lines(*text);
}

SaveReading SaveSlots::read(const std::string& file) const {
  const auto lines = read_lines(file);
  if (!lines) return {std::nullopt, {0, exists(file) ? "the file cannot be read" : "there is no such save"}};
  return read_save_lines(*lines);
}

bool SaveSlots::write(const std::string& file, const std::vector<std::string>& lines, std::string* kept_aside) const {
  if (exists(file)) {
    const auto previous = folder_.read_text(file);
    const SaveReading reading = previous ? read_save_lines(split_lines(*previous)) : SaveReading{};
    if (reading.world) {
      if (!folder_.write_text(slot_backup_name(file), *previous))
        log_warning("the backup of ", file, " was not renewed");
    } else if (const auto aside = folder_.keep_aside(file, ".corrupt")) {
      log_warning("the save ", file, " was damaged (", reading.problem.describe(), "); it is kept as ", *aside);
      if (kept_aside) *kept_aside = *aside;
    } else {
      log_error("the damaged save ", file, " cannot be kept aside; it is not overwritten");
      return false;
    }
  }
  return folder_.write_text(file, join_lines(lines));
}

// The result tells of the slot alone, not of its backup.
bool SaveSlots::remove(const std::string& file) const {
  const bool removed = folder_.remove(file);
  if (folder_.exists(slot_backup_name(file))) folder_.remove(slot_backup_name(file));
  return removed;
}

bool SaveSlots::restore_backup(const std::string& file) const {
  const auto backup = folder_.read_text(slot_backup_name(file));
  if (!backup || !read_save_lines(split_lines(*backup)).world) return false;
  // An unreadable slot is set aside as ".corrupt" before being overwritten; if that fails, nothing
  // changes. A readable slot is simply replaced.
  if (exists(file) && !read(file).world && !folder_.keep_aside(file, ".corrupt")) return false;
  return folder_.write_text(file, *backup);
}

std::string SaveSlots::modified_text(const std::string& file) const {
  std::error_code ec;
  const auto written = fs::last_write_time(folder_.path_of(file), ec);
  if (ec) return {};
  // The file clock's epoch differs from the system clock's; both tick alike.
  const auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      written - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
  const std::time_t seconds = std::chrono::system_clock::to_time_t(system);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

}  // namespace fm
