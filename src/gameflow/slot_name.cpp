#include "gameflow/slot_name.h"

#include <cstdio>
#include <optional>

#include "platform/text/unicode_text.h"

namespace fm {

namespace {

// Whether `text` is valid UTF-8 with no control character (C0, DEL, C1).
bool is_clean_text(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const Utf8Character c = utf8_character_at(text, at);
    if (c.length == 0 || c.code < 0x20 || (c.code >= 0x7f && c.code <= 0x9f)) return false;
    at += c.length;
  }
  return true;
}

// The first character that would make the name look like another one, or
// hide what it is: one shown as nothing, or one that turns text around.
std::optional<char32_t> first_hidden_character(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const Utf8Character c = utf8_character_at(text, at);
    if (is_hidden_character(c.code)) return c.code;
    at += c.length;
  }
  return std::nullopt;
}

std::string code_point_text(char32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
  return text;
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

std::string saved_slot_name_problem(std::string_view name) {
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

std::string slot_name_problem(std::string_view typed) {
  const std::string name = composed_text(typed);
  if (std::string problem = saved_slot_name_problem(name); !problem.empty()) return problem;
  if (const auto hidden = first_hidden_character(name)) {
    return "名称含有看不见的字符（" + code_point_text(*hidden) + "）";  // an invisible character
  }
  if (is_combining_mark(utf8_character_at(name, 0).code)) {
    return "名称不能以附加符号开头";  // cannot begin with a mark that belongs on a letter
  }
  return {};
}

std::string slot_file_name(std::string_view name) { return composed_text(name) + std::string(slot_suffix); }

std::string slot_display_name(std::string_view file_name) {
  // A file called just like the suffix also gives an empty name.
  if (file_name.size() < slot_suffix.size() || !file_name.ends_with(slot_suffix)) return {};
  return std::string(file_name.substr(0, file_name.size() - slot_suffix.size()));
}

std::string slot_backup_name(std::string_view file_name) { return std::string(file_name) + ".bak"; }

}  // namespace fm
