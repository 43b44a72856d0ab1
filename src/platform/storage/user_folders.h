#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fm {

// Where the player's own files live: the settings, the saves and the log,
// each where the desktop's conventions put such files, so that backing up
// saves or clearing caches does what the player expects.
struct UserFolders {
  std::filesystem::path config;  // preferences.json
  std::filesystem::path data;    // the save slots
  std::filesystem::path state;   // formicarium.log

  // All three in one folder (--data-dir, tests).
  static UserFolders all_in(const std::filesystem::path& root);
  // On a desktop, the XDG base folders ($XDG_CONFIG_HOME, $XDG_DATA_HOME,
  // $XDG_STATE_HOME, each "formicarium"); a value that is not an absolute
  // path is ignored, as the convention asks. Elsewhere (a phone) SDL's
  // per-user folder of the app. Empty when no folder can be found.
  static std::optional<UserFolders> of_player();
  // The single folder earlier versions kept every file in, on systems that
  // now split them; empty where nothing was split.
  static std::optional<std::filesystem::path> shared_folder_of_old();
};

// What moving the old shared folder did, for the log.
struct FolderMove {
  int moved = 0;                      // files and folders moved
  std::vector<std::string> problems;  // each file left behind, and why
};

// Moves every file of `old_folder` to the folder of `folders` it belongs in
// (preferences to config, the log to state, the rest to data), once: the
// old folder is removed when it is left empty. A file that cannot move, or
// whose name is already taken at its new place, stays where it is and is
// named in the problems; nothing is overwritten.
FolderMove move_old_shared_folder(const std::filesystem::path& old_folder, const UserFolders& folders);

}  // namespace fm
