#pragma once
#include <string>

namespace fm {

// A text such as "84 食物资源" set in two columns: the leading number, to be
// lined up by its last digit, and the words after it. In the words a space
// between two ideographs becomes an ideographic space, as Chinese tables
// spread a two-character name to the width of a three-character one, so
// "巢 蚁" stands as wide as "侦察蚁". A text without a leading number is all
// words.
struct TextColumns {
  std::string number;
  std::string words;
};

TextColumns split_number_column(const std::string& utf8);

}  // namespace fm
