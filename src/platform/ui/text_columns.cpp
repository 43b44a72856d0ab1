#include "platform/ui/text_columns.h"

#include <cctype>

#include "platform/text/unicode_text.h"

namespace fm {

namespace {

// Ideographs of the basic block (and the extension before it).
bool is_ideograph_at(const std::string& s, size_t i) {
  const Utf8Character c = utf8_character_at(s, i);
  return c.code >= 0x4000 && c.code <= 0x9fff;
}

// The start of the character that ends just before `i`.
size_t previous_start(const std::string& s, size_t i) { return i > 0 ? utf8_character_start(s, i - 1) : 0; }

}  // namespace

TextColumns split_number_column(const std::string& utf8) {
  TextColumns columns;
  size_t i = 0;
  while (i < utf8.size() && (std::isdigit(static_cast<unsigned char>(utf8[i])) || utf8[i] == '-' || utf8[i] == '.')) {
    ++i;
  }
  columns.number = utf8.substr(0, i);
  while (i < utf8.size() && utf8[i] == ' ') ++i;
  const std::string rest = utf8.substr(i);
  for (size_t k = 0; k < rest.size(); ++k) {
    const bool inner_space = rest[k] == ' ' && k > 0 && k + 1 < rest.size() &&
                             is_ideograph_at(rest, previous_start(rest, k)) && is_ideograph_at(rest, k + 1);
    columns.words += inner_space ? std::string("\xE3\x80\x80") : std::string(1, rest[k]);
  }
  return columns;
}

}  // namespace fm
