#include "presentation/language_choice.h"

#include <string>
#include <vector>

#include "platform/content/type_builder.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/dropdown.h"

namespace fm {

FM_COMPONENT(LanguageChoice) {}

namespace {
// The options in the order of Language::supported().
const std::vector<std::string> language_names{"中文", "English"};
}  // namespace

void LanguageChoice::on_create() {
  Dropdown* dropdown = object().get_component<Dropdown>();
  Engine* engine = scene().engine();
  if (!dropdown || !engine) return;
  dropdown->clear_options();
  dropdown->add_options(language_names);
  const auto& codes = Language::supported();
  for (size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == engine->language().code()) dropdown->value = static_cast<int>(i);
  }
  dropdown->add_change_handler([engine](int index) {
    const auto& supported = Language::supported();
    if (index >= 0 && static_cast<size_t>(index) < supported.size()) engine->choose_language(supported[index]);
  });
}

}  // namespace fm
