#include "platform/content/json_excerpt.h"

#include "platform/text/unicode_text.h"

namespace fm {

namespace {

constexpr size_t string_chars = 40;
constexpr size_t shown_elements = 4;

std::string cut_string(const std::string& text) {
  if (text.size() <= string_chars) return nlohmann::json(text).dump();
  // Cut at a character boundary, so the quotation stays valid UTF-8.
  const size_t end = utf8_character_start(text, string_chars);
  return nlohmann::json(text.substr(0, end)).dump() + "... (" + std::to_string(text.size()) + " bytes)";
}

// `levels` bounds the walk, so nesting in the value costs nothing.
std::string excerpt(const nlohmann::json& value, int levels) {
  if (value.is_string()) return cut_string(value.get_ref<const std::string&>());
  if (!value.is_structured()) return value.dump();
  const bool array = value.is_array();
  const char* open = array ? "[" : "{";
  const char* close = array ? "]" : "}";
  if (value.empty()) return std::string(open) + close;
  if (levels == 0) return std::string(open) + "..." + close;
  std::string out = open;
  size_t shown = 0;
  for (auto it = value.begin(); it != value.end() && shown < shown_elements; ++it, ++shown) {
    if (shown) out += ", ";
    if (!array) out += cut_string(it.key()) + ": ";
    out += excerpt(*it, levels - 1);
  }
  if (value.size() > shown) out += ", ... (" + std::to_string(value.size()) + (array ? " elements)" : " keys)");
  return out + close;
}

}  // namespace

std::string json_excerpt(const nlohmann::json& value) { return excerpt(value, 1); }

}  // namespace fm
