#include <gtest/gtest.h>

#include <ostream>

#include "platform/text/unicode_text.h"

namespace fm {
namespace {

// "蚁" is three bytes, "é" two, "🐜" four; 0xff and a lone continuation
// byte are no UTF-8.
struct Walk {
  const char* text;
  size_t length;                // characters
  std::vector<size_t> starts;   // utf8_character_start of each byte
  std::vector<char32_t> codes;  // what a walk over the text reads
};

void PrintTo(const Walk& walk, std::ostream* out) {
  for (const char* c = walk.text; *c; ++c) *out << std::hex << (static_cast<unsigned>(*c) & 0xffu) << ' ';
}

class Utf8Walks : public ::testing::TestWithParam<Walk> {};

TEST_P(Utf8Walks, CountFindAndReadEveryCharacter) {
  const Walk& walk = GetParam();
  const std::string_view text = walk.text;
  EXPECT_EQ(utf8_length(text), walk.length);
  for (size_t at = 0; at < text.size(); ++at) EXPECT_EQ(utf8_character_start(text, at), walk.starts[at]) << at;
  std::vector<char32_t> codes;
  for (size_t at = 0; at < text.size();) {
    const Utf8Character c = utf8_character_or_replacement(text, at);
    ASSERT_GT(c.length, 0u);
    codes.push_back(c.code);
    at += c.length;
  }
  EXPECT_EQ(codes, walk.codes);
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf8Walks,
                         ::testing::Values(Walk{"a\xC3\xA9", 2, {0, 1, 1}, {U'a', 0xe9}},
                                           Walk{"\xE8\x9A\x81x", 2, {0, 0, 0, 3}, {0x8681, U'x'}},
                                           Walk{"\xF0\x9F\x90\x9C", 1, {0, 0, 0, 0}, {0x1f41c}},
                                           Walk{"\xFF\x80"
                                                "b",
                                                3,
                                                {0, 1, 2},
                                                {0xfffd, 0xfffd, U'b'}},
                                           Walk{"\xE8\x9A", 2, {0, 1}, {0xfffd, 0xfffd}}));

}  // namespace
}  // namespace fm
