#include "platform/storage/user_folders.h"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <system_error>

#include "platform/storage/folder_lock.h"

namespace fm {

namespace fs = std::filesystem;

namespace {

constexpr const char* game_folder = "formicarium";

// A folder named by the environment counts only as an absolute path: a
// relative one would put the player's files wherever the game was started.
std::optional<fs::path> absolute_folder_from(const char* variable) {
  const char* value = std::getenv(variable);
  if (!value || !*value) return std::nullopt;
  fs::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path.lexically_normal();
}

std::optional<fs::path> home_folder() {
  if (auto home = absolute_folder_from("HOME")) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::string buffer(size > 0 ? static_cast<size_t>(size) : 16384, '\0');
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir) {
    return std::nullopt;
  }
  fs::path home(found->pw_dir);
  return home.is_absolute() ? std::optional(home) : std::nullopt;
}

// $variable, else the home folder's `fallback` ("$HOME/.local/share").
std::optional<fs::path> base_folder(const char* variable, std::string_view fallback) {
  if (auto folder = absolute_folder_from(variable)) return folder;
  auto home = home_folder();
  if (!home) return std::nullopt;
  return *home / fallback;
}

std::optional<fs::path> sdl_pref_folder() {
  char* path = SDL_GetPrefPath("Formicarium", "Formicarium");
  if (!path) return std::nullopt;
  fs::path result(path);
  SDL_free(path);
  return result;
}

constexpr bool splits_folders() {
#if defined(__linux__) && !defined(__ANDROID__)
  return true;
#else
  return false;
#endif
}

}  // namespace

UserFolders UserFolders::all_in(const fs::path& root) { return {root, root, root}; }

std::optional<UserFolders> UserFolders::of_player() {
  if (!splits_folders()) {
    auto root = sdl_pref_folder();
    return root ? std::optional(all_in(*root)) : std::nullopt;
  }
  const auto config = base_folder("XDG_CONFIG_HOME", ".config");
  const auto data = base_folder("XDG_DATA_HOME", ".local/share");
  const auto state = base_folder("XDG_STATE_HOME", ".local/state");
  if (!config || !data || !state) return std::nullopt;
  return UserFolders{*config / game_folder, *data / game_folder, *state / game_folder};
}

std::optional<fs::path> UserFolders::shared_folder_of_old() {
  if (!splits_folders()) return std::nullopt;
  // Where SDL's per-user folder put them, without making it as SDL would.
  const auto data = base_folder("XDG_DATA_HOME", ".local/share");
  if (!data) return std::nullopt;
  return *data / "Formicarium" / "Formicarium";
}

namespace {

const fs::path& destination_of(const std::string& name, const UserFolders& folders) {
  if (name.starts_with("preferences.json")) return folders.config;
  if (name.starts_with("formicarium.log")) return folders.state;
  return folders.data;
}

// A rename, or across file systems a copy that is removed again should it
// not be whole; the source goes only once the copy is.
std::error_code move_entry(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec != std::errc::cross_device_link) return ec;
  ec.clear();
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  std::error_code ignored;
  if (ec) {
    fs::remove_all(to, ignored);
    return ec;
  }
  fs::remove_all(from, ec);
  return ec;
}

// The old folder and its "Formicarium" parent go once nothing is left in them.
void remove_if_empty(const fs::path& old_folder) {
  std::error_code ignored;
  fs::remove(old_folder / FolderLock::file_name, ignored);
  if (fs::remove(old_folder, ignored)) fs::remove(old_folder.parent_path(), ignored);
}

}  // namespace

FolderMove move_old_shared_folder(const fs::path& old_folder, const UserFolders& folders) {
  FolderMove move;
  std::error_code ec;
  if (!fs::is_directory(old_folder, ec)) return move;
  // An older game still running there would go on writing the files moved away.
  std::optional<FolderLock> lock;
  try {
    lock.emplace(old_folder);
  } catch (const DataFolderInUse& busy) {
    move.problems.push_back(std::string(busy.what()) + "; its files move at a later start");
    return move;
  }
  std::vector<fs::path> entries;
  for (const auto& entry : fs::directory_iterator(old_folder, ec)) entries.push_back(entry.path());
  if (ec) move.problems.push_back("cannot list " + old_folder.string() + ": " + ec.message());
  for (const fs::path& from : entries) {
    const std::string name = from.filename().string();
    if (name == FolderLock::file_name) continue;
    const fs::path to = destination_of(name, folders) / name;
    std::error_code status_error;
    if (fs::symlink_status(to, status_error).type() != fs::file_type::not_found) {
      move.problems.push_back(from.string() + " stays: " + to.string() + " is already there");
      continue;
    }
    std::error_code failed;
    fs::create_directories(to.parent_path(), failed);
    if (!failed) failed = move_entry(from, to);
    if (failed) {
      move.problems.push_back(from.string() + " stays: cannot move it to " + to.string() + " (" + failed.message() +
                              ")");
      continue;
    }
    ++move.moved;
  }
  lock.reset();
  if (move.problems.empty()) remove_if_empty(old_folder);
  return move;
}

}  // namespace fm
