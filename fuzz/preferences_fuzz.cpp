// The preferences store on any file: it reads it or keeps it aside, never
// fails, and what it then commits reads back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/preferences.h"

namespace {
const fm::DataFolder& folder() {
  // Made at the first input and reused by each later one in the process. The process id in the
  // path keeps fuzzers running side by side out of each other's files.
  static const fm::DataFolder made(std::filesystem::temp_directory_path() /
                                   ("formicarium-fuzz-preferences-" + std::to_string(::getpid())));
  return made;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fm::Log::instance().set_echo_to_stderr(false);
  const fm::DataFolder& data_folder = folder();
  // Empties the folder, so that nothing an earlier input left can decide this one's outcome.
  for (const std::string& name : data_folder.list("*")) data_folder.remove(name);
  // A failed write tells nothing about the store, so the input is passed over.
  if (!data_folder.write_text(fm::Preferences::file_name, std::string(reinterpret_cast<const char*>(data), size))) {
    return 0;
  }
  fm::Preferences store(data_folder);
  const std::string text = store.get_string("playerData");
  const int quality = store.get_int("quality", 3);
  const float view = store.get_float("viewdist", 1.0f);
  store.set_string("playerData", text + "x");
  if (!store.commit()) std::abort();
  fm::Preferences again(data_folder);
  // The last test lets NaN through, which equals nothing, not even itself.
  if (again.get_string("playerData") != text + "x" || again.get_int("quality", 3) != quality ||
      !(again.get_float("viewdist", 1.0f) == view || view != view)) {
    std::abort();
  }
  return 0;
}
