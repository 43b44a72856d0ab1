#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

namespace fm {

// Thrown when another game holds the data folder.
class DataFolderInUse : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One game at a time on a data folder: two would write the same slots and
// settings over each other. The lock is the system's advisory lock on
// "formicarium.lock" in the folder, held while this object lives; the
// system lets it go when the game ends, also by a crash or a kill, so a
// lock is never left behind.
class FolderLock {
 public:
  static constexpr const char* file_name = "formicarium.lock";

  // Takes the lock, or throws DataFolderInUse naming the folder and the
  // process that holds it. A folder that takes no lock file (read-only
  // media) is used without one; a warning says so.
  explicit FolderLock(const std::filesystem::path& folder);
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

  bool held() const { return descriptor_ >= 0; }

 private:
  int descriptor_ = -1;
};

}  // namespace fm
