#include "platform/ui/chart.h"

#include <gtest/gtest.h>

#include "platform/ui/text_columns.h"

namespace fm {
namespace {

TEST(Chart, ItsValueAxisEndsAtARoundNumberAboveEveryValue) {
  const std::pair<float, float> cases[] = {{0, 1},     {0.4f, 1},   {1, 1},      {1.2f, 2}, {2, 2},
                                           {3, 5},     {7, 10},     {10, 10},    {52, 100}, {158, 200},
                                           {201, 500}, {999, 1000}, {4200, 5000}};
  for (const auto& [highest, top] : cases) {
    Chart chart;
    chart.plot({5.0, 10.0}, {{0.0f, highest}, {0.5f, 0.0f}});
    EXPECT_EQ(chart.top_value(), top) << highest;
  }
  EXPECT_EQ(Chart().top_value(), 1.0f) << "an empty chart still has an axis";
}

TEST(Chart, LegendNumbersAreWholeUnlessTheyAreNot) {
  EXPECT_EQ(Chart::number_text(52.0f), "52");
  EXPECT_EQ(Chart::number_text(0.0f), "0");
  EXPECT_EQ(Chart::number_text(7.5f), "7.5");
}

// The overview's rows, as its code writes them.
TEST(TextColumns, SplitTheNumberFromItsWordsAndSpreadTwoCharacterNames) {
  struct Case {
    const char* text;
    const char* number;
    const char* words;
  };
  const Case cases[] = {
      {"4 巢 室", "4", "巢\u3000室"},      {"0 公 蚁", "0", "公\u3000蚁"},
      {"84 食物资源", "84", "食物资源"},   {"1 女王", "1", "女王"},
      {"0 昆虫蛋白 ", "0", "昆虫蛋白 "},   {"蚁群", "", "蚁群"},
      {"12 ants here", "12", "ants here"}, {"", "", ""},
  };
  for (const Case& c : cases) {
    const TextColumns columns = split_number_column(c.text);
    EXPECT_EQ(columns.number, c.number) << c.text;
    EXPECT_EQ(columns.words, c.words) << c.text;
  }
}

}  // namespace
}  // namespace fm
