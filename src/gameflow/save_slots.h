#pragma once
#include <optional>
#include <string>
#include <vector>

#include "gameflow/saved_world.h"
#include "platform/storage/data_folder.h"

namespace fm {

// The save slots of the data folder, by file name ("<name>_savegame.dat"):
// listing, reading, writing with a backup of the previous save, deleting,
// and bringing a backup back. Every write goes through the folder's
// atomic write, so a slot is always either the old save or the new one.
class SaveSlots {
 public:
  explicit SaveSlots(const DataFolder& folder) : folder_(folder) {}

  // Slot files in the folder, sorted by name; leftovers of interrupted
  // saves are cleared on the way.
  std::vector<std::string> list() const;
  // The full path the menu keeps in Game_Info.save_path, and back. A path
  // outside the data folder has no slot file.
  std::string path_of(const std::string& file) const;
  std::optional<std::string> file_of(const std::string& path) const;

  bool exists(const std::string& file) const { return folder_.exists(file); }
  bool has_backup(const std::string& file) const;
  // The lines of a slot, or why it cannot be read ("line 3: ...").
  SaveReading read(const std::string& file) const;
  std::optional<std::vector<std::string>> read_lines(const std::string& file) const;
  // Keeps a previous save that passes its check as the backup, then writes
  // the new one. A previous save that does not pass is never made the
  // backup: it is kept aside as "<file>.corrupt" (its name goes to
  // `kept_aside`). False (logged) if the new save could not be written;
  // the old one stays.
  bool write(const std::string& file, const std::vector<std::string>& lines, std::string* kept_aside = nullptr) const;
  // Deletes the slot and its backup; false if there was nothing to delete.
  bool remove(const std::string& file) const;
  // Puts the backup in the slot's place; an unreadable slot is kept aside
  // as "<file>.corrupt", never overwritten.
  bool restore_backup(const std::string& file) const;
  // When the slot's file was last written, as "2026-12-23 01:40" local time.
  std::string modified_text(const std::string& file) const;

  const DataFolder& folder() const { return folder_; }

 private:
  void clear_leftovers() const;
  const DataFolder& folder_;
};

}  // namespace fm
