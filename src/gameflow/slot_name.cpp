#include "gameflow/slot_name.h"

#include <array>

namespace fm {

namespace {

// Whether `text` is valid UTF-8 with no control character (C0, DEL, C1).
bool is_clean_text(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    char32_t code = length == 1 ? lead : lead & (0x7f >> length);
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      code = (code << 6) | (next & 0x3f);
    }
    constexpr std::array<char32_t, 5> shortest{0, 0, 0x80, 0x800, 0x10000};
    if (code < shortest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
    if (code < 0x20 || (code >= 0x7f && code <= 0x9f)) return false;
    i += length;
  }
  return true;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Windows keeps these names for devices, with any extension after them,
// even when the digit is a superscript.
bool is_device_name(std::string_view name) {
  std::string base;
  for (const char c : name.substr(0, name.find('.'))) base += lower(c);
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (const char* device : {"con", "prn", "aux", "nul", "conin$", "conout$", "clock$"}) {
    if (base == device) return true;
  }
  if (base.size() < 4) return false;
  const std::string_view stem = std::string_view(base).substr(0, 3);
  if (stem != "com" && stem != "lpt") return false;
  const std::string_view digit = std::string_view(base).substr(3);
  return (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') || digit == "\xc2\xb9" || digit == "\xc2\xb2" ||
         digit == "\xc2\xb3";
}

}  // namespace

std::string slot_name_problem(std::string_view name) {
  if (name.empty()) return "请输入存档名称";  // please give the save a name
  if (name.size() > longest_slot_name) {
    return "名称太长（最多 " + std::to_string(longest_slot_name) + " 字节）";  // too long
  }
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
    return "名称不能包含 / 或 \\";  // no separators
  }
  if (name == "." || name == "..") return "名称不能是 . 或 ..";
  if (!is_clean_text(name)) return "名称含有无法使用的字符";                      // control or broken characters
  if (name.back() == '.' || name.back() == ' ') return "名称不能以点或空格结尾";  // trailing dot or space
  if (is_device_name(name)) return "这个名称被系统保留";                          // reserved by the system
  return {};
}

std::string slot_file_name(std::string_view name) { return std::string(name) + std::string(slot_suffix); }

std::string slot_display_name(std::string_view file_name) {
  if (file_name.size() < slot_suffix.size() || !file_name.ends_with(slot_suffix)) return {};
  return std::string(file_name.substr(0, file_name.size() - slot_suffix.size()));
}

std::string slot_backup_name(std::string_view file_name) { return std::string(file_name) + ".bak"; }

}  // namespace fm
