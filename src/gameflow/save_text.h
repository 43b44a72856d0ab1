#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fm {

// The number and field forms of save lines. Numbers are written the same
// way whatever the device's language, with a "." and at most seven
// significant digits; a comma is read as the decimal point too, so saves
// from a device that wrote commas still load.
std::string format_float(float value);
std::string format_int(long long value);
// Finite numbers only: a position of "inf" or "nan" would wreck physics.
std::optional<float> parse_float(std::string_view text);
std::optional<int> parse_int(std::string_view text);
// "True" or "False", read in any case.
std::optional<bool> parse_flag(std::string_view text);
inline const char* format_flag(bool value) { return value ? "True" : "False"; }

// Fields are separated by ";" without quoting: a field never holds one.
std::vector<std::string_view> split_fields(std::string_view line);
std::string join_fields(const std::vector<std::string>& fields);

// The CRC-32 (the polynomial of zip and PNG) of a text, as the eight
// lower-case hex digits a save's check line carries.
std::string checksum_text(std::string_view text);

}  // namespace fm
