#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/locale/po_catalog.h"

namespace fm {

class ContentFiles;

// The language the interface speaks, and the catalog that turns the game's
// texts into it. The game writes its texts in Chinese, its own language,
// apart from a few names that its logic compares ("Apple piece"); the
// catalog of a language, `locale/<code>.po` in the content, holds what a
// player of that language reads for each. A text the code builds from
// fixed parts and values ("开始 " + a save's name) is translated part by
// part, so each fixed part needs an entry of its own.
class Language {
 public:
  // The languages the game ships, its own first.
  static constexpr std::string_view chinese = "zh";
  static constexpr std::string_view english = "en";
  static const std::vector<std::string_view>& supported();
  static bool is_supported(std::string_view code);
  // "zh" for any Chinese locale ("zh_CN.UTF-8", "zh-Hant"), else "en".
  static std::string_view for_locale(std::string_view locale);
  // The player's language as the system reports it: LC_ALL, LC_MESSAGES,
  // then the system's preferred languages (LANG and LANGUAGE on a desktop).
  static std::string_view of_system();

  // Reads `locale/<code>.po`. A missing or broken catalog is logged and
  // leaves the texts as the game wrote them; an unknown code is refused
  // (false) and changes nothing.
  bool set(std::string_view code, const ContentFiles& content);
  const std::string& code() const { return code_; }

  // What a player of this language reads for `text`.
  std::string translate(const std::string& text) const;
  const PoCatalog& catalog() const { return catalog_; }

 private:
  std::string translate_parts(std::string_view text) const;
  void index_keys();

  std::string code_{chinese};
  PoCatalog catalog_;
  // The catalog's entries by the first byte of their text, longest first.
  std::unordered_map<char, std::vector<std::pair<std::string, std::string>>> by_first_byte_;
  // Texts drawn every frame are translated once.
  mutable std::unordered_map<std::string, std::string> translated_;
};

}  // namespace fm
