// Feeds arbitrary text to the content loader, as a scene file and as a
// template file. A refusal (ContentError) is the expected answer to bad
// input; any other exception, a crash or a sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"
#include "platform/content/folder_content.h"
#include "platform/content/template_library.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace {

const fm::FolderContent& game_content() {
  static const auto* content = new fm::FolderContent(FM_SOURCE_CONTENT_DIR);
  return *content;
}

// The game's own templates, read once: scenes that copy them stay fast.
fm::TemplateLibrary& game_templates() {
  static auto* library = new fm::TemplateLibrary(&game_content());
  return *library;
}

void load_as_scene(std::string_view text) {
  fm::Clock clock;
  fm::Scene scene(clock);
  try {
    fm::ContentLoader::load_scene_text(scene, game_templates(), text, "fuzz.json");
  } catch (const fm::ContentError&) {
  }
}

void load_as_template(std::string_view text) {
  fm::TemplateLibrary library(&game_content());
  try {
    fm::ContentLoader::load_template_text(library, "fuzz", text, "templates/fuzz.json");
  } catch (const fm::ContentError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fm::Log::instance().set_echo_to_stderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  load_as_scene(text);
  load_as_template(text);
  return 0;
}
