#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace fm {

// How deep arrays and objects may nest in any JSON the game reads. The
// game's own files stay far below it; anything deeper is refused before
// code that walks a document by recursion could overflow the stack.
inline constexpr int max_json_depth = 128;

// Why a text is not usable JSON, and the byte where that shows.
struct JsonFault {
  size_t byte = 0;
  std::string reason;
};

// Parses `text` into `out`, or says where and why not: malformed text,
// a number beyond double range, or nesting deeper than max_json_depth.
// Never throws for bad text.
bool parse_json(std::string_view text, nlohmann::json& out, JsonFault& fault);

// Line and column (both from 1) of a byte of `text`.
std::pair<size_t, size_t> line_and_column(std::string_view text, size_t byte);

}  // namespace fm
