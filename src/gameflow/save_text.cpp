#include "gameflow/save_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace fm {

std::string format_float(float value) {
  // Seven significant digits read back to a float that prints the same
  // seven digits again, so saving a loaded world gives the same text.
  char buffer[32];
  // The longest results look like "-1.234568e-38", well inside the buffer, so the error code needs
  // no check.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
  return std::string(buffer, result.ptr);
}

std::string format_int(long long value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::optional<float> parse_float(std::string_view text) {
  // The length limit keeps the copy below inside its 65 bytes.
  if (text.empty() || text.size() > 64) return std::nullopt;
  char buffer[65];
  size_t n = 0;
  // "1,5" is copied as "1.5", because from_chars takes only a point whatever the locale.
  for (const char c : text) buffer[n++] = c == ',' ? '.' : c;
  float value = 0.0f;
  const auto [rest, error] = std::from_chars(buffer, buffer + n, value, std::chars_format::general);
  if (error != std::errc() || rest != buffer + n || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int> parse_int(std::string_view text) {
  int value = 0;
  const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text left over, as in "12a", and values too big for an int are both refused.
  if (text.empty() || error != std::errc() || rest != text.data() + text.size()) return std::nullopt;
  return value;
}

namespace {
bool same_letters(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != lower[i]) return false;
  }
  return true;
}
}  // namespace

std::optional<bool> parse_flag(std::string_view text) {
  if (same_letters(text, "true")) return true;
  if (same_letters(text, "false")) return false;
  return std::nullopt;
}

// An empty line gives one empty field and "a;;b" gives three, so callers may read field 0 without
// a check.
std::vector<std::string_view> split_fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    const size_t end = line.find(';', start);
    fields.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

std::string join_fields(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) line += ';';
    line += fields[i];
  }
  return line;
}

std::string checksum_text(std::string_view text) {
  uint32_t crc = 0xffffffffu;
  for (const char c : text) {
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xffffffffu;
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", crc);
  return digits;
}

}  // namespace fm
