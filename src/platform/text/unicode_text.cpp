#include "platform/text/unicode_text.h"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include <array>

namespace fm {

Utf8Character utf8_character_at(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
  if (length == 0 || at + length > text.size()) return {};
  char32_t code = length == 1 ? lead : lead & (0x7f >> length);
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xc0) != 0x80) return {};
    code = (code << 6) | (next & 0x3f);
  }
  constexpr std::array<char32_t, 5> shortest{0, 0, 0x80, 0x800, 0x10000};
  if (code < shortest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return {};
  return {code, length};
}

Utf8Character utf8_character_or_replacement(std::string_view text, size_t at) {
  const Utf8Character c = utf8_character_at(text, at);
  return c.length > 0 ? c : Utf8Character{0xfffd, 1};
}

size_t utf8_length(std::string_view text) {
  size_t count = 0;
  for (size_t at = 0; at < text.size(); at += utf8_character_or_replacement(text, at).length) ++count;
  return count;
}

size_t utf8_character_start(std::string_view text, size_t at) {
  if (at >= text.size()) return at;
  for (size_t back = 1; back <= 3 && back <= at; ++back) {
    if ((static_cast<unsigned char>(text[at - back + 1]) & 0xc0) != 0x80) break;
    if (utf8_character_at(text, at - back).length > back) return at - back;
  }
  return at;
}

bool is_hidden_character(char32_t code) {
  const auto c = static_cast<UChar32>(code);
  const auto type = static_cast<UCharCategory>(u_charType(c));
  return u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL) ||
         type == U_FORMAT_CHAR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

bool is_combining_mark(char32_t code) {
  const auto type = static_cast<UCharCategory>(u_charType(static_cast<UChar32>(code)));
  return type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK || type == U_ENCLOSING_MARK;
}

std::string composed_text(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const Utf8Character c = utf8_character_at(text, at);
    if (c.length == 0) return std::string(text);
    at += c.length;
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* composing = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status) || !composing) return std::string(text);
  const icu::StringPiece piece(text.data(), static_cast<int32_t>(text.size()));
  std::string composed;
  icu::StringByteSink<std::string> sink(&composed);
  composing->normalizeUTF8(0, piece, sink, nullptr, status);
  return U_FAILURE(status) ? std::string(text) : composed;
}

}  // namespace fm
