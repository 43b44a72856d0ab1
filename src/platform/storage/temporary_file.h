#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace fm {

// A file being written beside its target before it is renamed over it.
// Its name, ".formicarium-<process>-<random>.tmp", belongs to one writer
// alone: two games, or two writes, never share one, and a link planted
// under a name that was guessed is never followed.
struct TemporaryFile {
  int descriptor = -1;
  std::filesystem::path path;
};

// Creates a new temporary file in `folder`, empty and open for writing;
// nothing (and `error` says why) when the folder takes no new file.
std::optional<TemporaryFile> create_temporary_file(const std::filesystem::path& folder, std::string& error);

// Whether `name` is such a temporary file's name, and the process that
// made it.
std::optional<long> temporary_file_writer(const std::string& name);

// Removes the temporary files in `folder` left by writers that have ended
// (a crash, a kill, a power cut); those of a game still running are its
// own. Returns how many were removed.
size_t clear_stale_temporary_files(const std::filesystem::path& folder);

}  // namespace fm
