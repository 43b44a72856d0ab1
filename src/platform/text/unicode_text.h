#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace fm {

// One character of UTF-8 text: its code point and how many bytes it took;
// a length of 0 means the bytes at that place are not valid UTF-8
// (overlong forms and surrogates included).
struct Utf8Character {
  char32_t code = 0;
  size_t length = 0;
};
Utf8Character utf8_character_at(std::string_view text, size_t at);
// The same for a walk over any text, one that must go on past what is not
// UTF-8: each such byte comes out alone, as U+FFFD, with a length of 1.
Utf8Character utf8_character_or_replacement(std::string_view text, size_t at);
// The characters in the text, each byte that is not UTF-8 counted as one.
size_t utf8_length(std::string_view text);
// Where the character that the byte at `at` belongs to starts: `at` itself
// when it starts one or is not part of valid UTF-8.
size_t utf8_character_start(std::string_view text, size_t at);

// Characters that show as nothing, or that only steer how the text
// around them is shown: zero-width spaces and joiners, the byte-order
// mark, soft hyphens, the marks and overrides of right-to-left text, line
// and paragraph separators, variation selectors and tags.
bool is_hidden_character(char32_t code);
// A mark that is drawn on the character before it (an accent, a vowel sign).
bool is_combining_mark(char32_t code);

// The composed form (Unicode NFC) of valid UTF-8 text: "e" followed by a
// combining acute accent becomes "é", so that two texts that look the same
// are the same bytes. Text that is not valid UTF-8 is returned unchanged.
std::string composed_text(std::string_view text);

}  // namespace fm
