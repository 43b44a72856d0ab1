#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "platform/content/folder_content.h"
#include "platform/locale/language.h"

namespace fm {
namespace {

namespace fs = std::filesystem;

bool has_chinese(const std::string& s) {
  // Every CJK ideograph and full-width sign is three bytes from E3 to E9 or EF.
  return std::any_of(s.begin(), s.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 0xE3 && u <= 0xE9) || u == 0xEF;
  });
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every Chinese string of the content, apart from the notes written for
// its authors (keys that begin "//").
void chinese_strings(const nlohmann::json& value, std::set<std::string>& out) {
  if (value.is_string() && has_chinese(value.get<std::string>())) out.insert(value.get<std::string>());
  if (value.is_array()) {
    for (const auto& item : value) chinese_strings(item, out);
  }
  if (value.is_object()) {
    for (const auto& [key, item] : value.items()) {
      if (!key.starts_with("//")) chinese_strings(item, out);
    }
  }
}

std::string unescaped(const std::string& literal) {
  std::string out;
  for (size_t i = 0; i < literal.size(); ++i) {
    if (literal[i] != '\\' || i + 1 == literal.size()) {
      out += literal[i];
      continue;
    }
    const char c = literal[++i];
    out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
  }
  return out;
}

// The string literals of one line of code, before any comment.
std::vector<std::string> literals_of(const std::string& line) {
  std::vector<std::string> found;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line.compare(i, 2, "//") == 0) break;
    if (line[i] != '"') continue;
    std::string literal;
    for (++i; i < line.size() && line[i] != '"'; ++i) {
      literal += line[i];
      if (line[i] == '\\' && i + 1 < line.size()) literal += line[++i];
    }
    found.push_back(unescaped(literal));
  }
  return found;
}

// Every Chinese string literal in the code, outside comments.
std::set<std::string> code_strings() {
  std::set<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(FM_SOURCE_DIR) / "src")) {
    if (!entry.is_regular_file()) continue;
    std::istringstream lines(read_file(entry.path()));
    for (std::string line; std::getline(lines, line);) {
      for (const std::string& text : literals_of(line)) {
        if (has_chinese(text)) out.insert(text);
      }
    }
  }
  return out;
}

std::set<std::string> content_strings() {
  std::set<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(FM_SOURCE_CONTENT_DIR)) {
    if (entry.path().extension() == ".json") chinese_strings(nlohmann::json::parse(read_file(entry.path())), out);
  }
  return out;
}

Language catalog_of(std::string_view code) {
  Language language;
  EXPECT_TRUE(language.set(code, FolderContent(FM_BUILD_CONTENT_DIR)));
  return language;
}

TEST(Catalogs, EveryChineseTextOfTheContentAndTheCodeHasAnEnglishEntry) {
  const Language english = catalog_of(Language::english);
  std::set<std::string> texts = content_strings();
  const std::set<std::string> code = code_strings();
  ASSERT_GT(texts.size(), 50u);
  ASSERT_GT(code.size(), 30u);
  texts.insert(code.begin(), code.end());
  for (const std::string& text : texts) {
    EXPECT_NE(english.catalog().find(text), nullptr) << "no English for \"" << text << "\" in data/locale/en.po";
  }
}

TEST(Catalogs, TheEnglishNamesThatReachTheScreenHaveAChineseEntry) {
  const Language chinese = catalog_of(Language::chinese);
  std::set<std::string> names;
  // The names of pick-up objects, shown in the object panel.
  for (const auto& entry : fs::directory_iterator(fs::path(FM_SOURCE_CONTENT_DIR) / "templates")) {
    const nlohmann::json t = nlohmann::json::parse(read_file(entry.path()));
    for (const auto& component : t.value("components", nlohmann::json::array())) {
      if (component.contains("piece_name")) names.insert(component["piece_name"].get<std::string>());
    }
  }
  ASSERT_GE(names.size(), 4u);
  for (const char* message : {"Your energy level is to low. Eat some food to lay an egg.",
                              "The scene could not be loaded; its reason is in formicarium.log."})
    names.insert(message);
  for (const std::string& name : names) {
    const std::string* entry = chinese.catalog().find(name);
    ASSERT_NE(entry, nullptr) << "no Chinese for \"" << name << "\" in data/locale/zh.po";
    EXPECT_TRUE(has_chinese(*entry)) << name;
  }
}

}  // namespace
}  // namespace fm
