#include "platform/locale/po_catalog.h"

#include <optional>
#include <vector>

#include "platform/content/content_error.h"

namespace fm {

namespace {

struct PoReader {
  std::string_view origin;
  int line = 0;

  [[noreturn]] void fail(const std::string& why) const {
    throw ContentError(std::string(origin) + ":" + std::to_string(line) + ": " + why);
  }

  // The text of a quoted PO string, its escapes undone.
  std::string unquote(std::string_view quoted) const {
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') fail("expected a quoted string");
    std::string out;
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
      const char c = quoted[i];
      if (c == '"') fail("a quote inside a string must be written \\\"");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (++i + 1 > quoted.size() - 1) fail("a string ends in a lone backslash");
      switch (quoted[i]) {
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        default:
          fail(std::string("unknown escape \\") + quoted[i]);
      }
    }
    return out;
  }
};

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// One entry as it is read: the keyword whose string continues on the
// next quoted lines, and the strings gathered so far.
struct PendingEntry {
  std::optional<std::string> msgid;
  std::optional<std::string> msgstr;
  std::string* continued = nullptr;
  bool plural_form_taken = false;
};

}  // namespace

PoCatalog PoCatalog::parse(std::string_view text, std::string_view origin) {
  PoCatalog catalog;
  PoReader reader{origin};
  PendingEntry entry;
  std::string ignored;
  const auto finish = [&] {
    if (entry.msgid && !entry.msgstr) reader.fail("msgid \"" + *entry.msgid + "\" has no msgstr");
    // The entry with the empty msgid is the file's header.
    if (entry.msgid && !entry.msgid->empty() && !entry.msgstr->empty()) catalog.entries_[*entry.msgid] = *entry.msgstr;
    entry = {};
  };
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = trimmed(text.substr(start, end - start));
    start = end + 1;
    ++reader.line;
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '"') {
      if (!entry.continued) reader.fail("a string outside any entry");
      *entry.continued += reader.unquote(line);
      continue;
    }
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) reader.fail("expected a keyword and a string");
    const std::string_view keyword = line.substr(0, space);
    const std::string value = reader.unquote(trimmed(line.substr(space)));
    if (keyword == "msgctxt" || (keyword == "msgid" && entry.msgstr)) finish();
    if (keyword == "msgctxt" || keyword == "msgid_plural") {
      entry.continued = &ignored;
    } else if (keyword == "msgid") {
      if (entry.msgid) reader.fail("two msgid in one entry");
      entry.msgid = value;
      entry.continued = &*entry.msgid;
    } else if (keyword == "msgstr" || keyword.starts_with("msgstr[")) {
      if (!entry.msgid) reader.fail("msgstr without a msgid");
      if (entry.plural_form_taken) {
        entry.continued = &ignored;
        continue;
      }
      entry.msgstr = value;
      entry.continued = &*entry.msgstr;
      entry.plural_form_taken = keyword != "msgstr";
    } else {
      reader.fail("unknown keyword '" + std::string(keyword) + "'");
    }
  }
  finish();
  return catalog;
}

const std::string* PoCatalog::find(std::string_view msgid) const {
  const auto it = entries_.find(msgid);
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace fm
