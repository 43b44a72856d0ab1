#include "platform/locale/language.h"

#include <SDL.h>

#include <algorithm>
#include <initializer_list>

#include "platform/content/content_error.h"
#include "platform/content/content_files.h"
#include "platform/core/log.h"
#include "platform/text/unicode_text.h"

namespace fm {

namespace {

// Beyond this many different texts (numbers that change every frame) the
// cache starts again.
constexpr size_t cache_limit = 4096;

bool is_word_byte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// Full-width punctuation ("（", "？"): U+3000 to U+303F and U+FF00 to
// U+FF65, three bytes in UTF-8 starting E3 80/E3 80-BF or EF BC/EF BD.
bool is_wide_punctuation(std::string_view key) {
  if (key.size() != 3) return false;
  const auto b0 = static_cast<unsigned char>(key[0]), b1 = static_cast<unsigned char>(key[1]);
  return (b0 == 0xE3 && b1 == 0x80) || (b0 == 0xEF && (b1 == 0xBC || b1 == 0xBD));
}

// Whether `key`, found at `at` in `text`, stands there as a part of its
// own: a Latin word is not cut out of a longer one, and a lone Chinese
// character is taken only at the start (a label such as "点3"), never from
// inside a player's own words; lone punctuation is taken anywhere.
bool stands_alone(std::string_view text, size_t at, std::string_view key) {
  if (is_word_byte(key.front()) && at > 0 && is_word_byte(text[at - 1])) return false;
  const size_t end = at + key.size();
  if (is_word_byte(key.back()) && end < text.size() && is_word_byte(text[end])) return false;
  return at == 0 || utf8_length(key) > 1 || is_wide_punctuation(key);
}

}  // namespace

const std::vector<std::string_view>& Language::supported() {
  static const std::vector<std::string_view> codes{chinese, english};
  return codes;
}

bool Language::is_supported(std::string_view code) {
  const auto& codes = supported();
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

std::string_view Language::for_locale(std::string_view locale) {
  const bool is_chinese = locale.size() >= 2 && (locale[0] == 'z' || locale[0] == 'Z') &&
                          (locale[1] == 'h' || locale[1] == 'H') &&
                          (locale.size() == 2 || locale[2] == '_' || locale[2] == '-' || locale[2] == '.');
  return is_chinese ? chinese : english;
}

std::string_view Language::of_system() {
  // POSIX's overrides come first; SDL reads LANG and LANGUAGE on a desktop
  // and the system's list of languages on a phone.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES"}) {
    const char* value = SDL_getenv(variable);
    if (value && *value) return for_locale(value);
  }
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return english;  // nothing reported: a C locale
  const std::string_view first = locales[0].language ? for_locale(locales[0].language) : english;
  SDL_free(locales);
  return first;
}

bool Language::set(std::string_view code, const ContentFiles& content) {
  if (!is_supported(code)) return false;
  code_ = std::string(code);
  catalog_ = {};
  translated_.clear();
  const std::string name = "locale/" + code_ + ".po";
  if (const auto text = content.read(name)) {
    try {
      catalog_ = PoCatalog::parse(*text, content.describe(name));
    } catch (const ContentError& e) {
      log_warning(std::string("the translations cannot be read, so texts stay as written: ") + e.what());
    }
  } else if (code_ != chinese) {
    log_warning("no translations at " + content.describe(name) + "; texts stay as written");
  }
  index_keys();
  return true;
}

void Language::index_keys() {
  by_first_byte_.clear();
  for (const auto& entry : catalog_.entries()) by_first_byte_[entry.first.front()].push_back(entry);
  for (auto& [first, entries] : by_first_byte_) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  }
}

std::string Language::translate(const std::string& text) const {
  if (catalog_.entries().empty()) return text;
  if (const auto it = translated_.find(text); it != translated_.end()) return it->second;
  if (translated_.size() >= cache_limit) translated_.clear();
  const std::string* whole = catalog_.find(text);
  return translated_.emplace(text, whole ? *whole : translate_parts(text)).first->second;
}

std::string Language::translate_parts(std::string_view text) const {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const std::pair<std::string, std::string>* match = nullptr;
    if (const auto it = by_first_byte_.find(text[i]); it != by_first_byte_.end()) {
      for (const auto& entry : it->second) {
        if (text.substr(i).starts_with(entry.first) && stands_alone(text, i, entry.first)) {
          match = &entry;
          break;
        }
      }
    }
    if (match) {
      out += match->second;
      i += match->first.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace fm
