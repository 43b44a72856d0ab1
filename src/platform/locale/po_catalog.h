#pragma once
#include <map>
#include <string>
#include <string_view>

namespace fm {

// The translations of one PO file, the format translators' tools read and
// write (`msgid` the game's own text, `msgstr` what a player of this
// language reads). Entries with an empty `msgstr` are left out: their text
// stays as the game wrote it. Contexts and plural forms are not used by
// the game; a plural entry's first form is taken.
class PoCatalog {
 public:
  PoCatalog() = default;
  // Throws ContentError naming `origin` and the line of what is malformed.
  static PoCatalog parse(std::string_view text, std::string_view origin);

  // The translation of `msgid`, or null.
  const std::string* find(std::string_view msgid) const;
  const std::map<std::string, std::string, std::less<>>& entries() const { return entries_; }

 private:
  std::map<std::string, std::string, std::less<>> entries_;
};

}  // namespace fm
