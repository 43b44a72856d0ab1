#include "platform/locale/language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/content/folder_content.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

namespace fm {
namespace {

TEST(Language, ChineseLocalesGiveChineseAndEveryOtherEnglish) {
  for (const char* locale : {"zh", "zh_CN", "zh_CN.UTF-8", "zh-Hant", "ZH_tw"})
    EXPECT_EQ(Language::for_locale(locale), Language::chinese) << locale;
  for (const char* locale : {"en_GB.UTF-8", "C", "C.UTF-8", "POSIX", "de", "ja_JP", "zu", ""})
    EXPECT_EQ(Language::for_locale(locale), Language::english) << locale;
}

struct English : ::testing::Test {
  FolderContent content{FM_BUILD_CONTENT_DIR};
  Language language;
  void SetUp() override { ASSERT_TRUE(language.set("en", content)); }
  std::string shown(const std::string& text) const { return language.translate(text); }
};

TEST_F(English, TextsBuiltFromPartsAreTranslatedPartByPart) {
  EXPECT_EQ(shown("开始"), "Start");
  EXPECT_EQ(shown("开始 colony"), "Start colony");
  EXPECT_EQ(shown("名称太长（最多 64 字节）"), "The name is too long (at most 64 bytes)");
  EXPECT_EQ(shown("健康: 80%"), "Health: 80%");
  EXPECT_EQ(shown("点3"), "Point 3");
  // A player's own words keep their lone characters.
  EXPECT_EQ(shown("开始 大蚁巢"), "Start 大蚁巢");
  EXPECT_EQ(shown("no Chinese here"), "no Chinese here");
}

TEST(LanguageChinese, EnglishNamesTheLogicComparesReadInChinese) {
  const FolderContent content{FM_BUILD_CONTENT_DIR};
  Language language;
  ASSERT_TRUE(language.set("zh", content));
  EXPECT_EQ(language.translate("Apple piece\n活力:  1"), "苹果块\n活力:  1");
  EXPECT_EQ(language.translate("Berry"), "浆果");
  EXPECT_EQ(language.translate("Berryland"), "Berryland");  // not cut out of a longer word
  EXPECT_EQ(language.translate("开始"), "开始");
  EXPECT_FALSE(language.set("fr", content));
  EXPECT_EQ(language.code(), "zh");
}

EngineSettings settings_in(const std::filesystem::path& data, const std::string& language) {
  EngineSettings s;
  s.content_dir = FM_BUILD_CONTENT_DIR;
  s.data_dir = data;
  s.log_to_file = false;
  s.language = language;
  return s;
}

TEST(EngineLanguage, TheSettingsChoiceIsShownAtOnceAndKeptForTheNextStart) {
  testing::TempFolder data;
  {
    Engine engine(settings_in(data.path(), "zh"));
    Object& canvas = engine.scene().create("Canvas");
    canvas.add_component<Canvas>();
    Text& label = engine.scene().create("Label", &canvas).add_component<Text>();
    label.text = "继续";
    EXPECT_EQ(label.shown_text(), "继续");
    ASSERT_TRUE(engine.choose_language("en"));
    EXPECT_EQ(label.shown_text(), "Resume");
    EXPECT_EQ(label.text, "继续");  // the game's own text stays
    label.translate = false;
    EXPECT_EQ(label.shown_text(), "继续");
    EXPECT_FALSE(engine.choose_language("xx"));
  }
  // No --lang: the stored choice; --lang wins for its run and stores nothing.
  EXPECT_EQ(Engine(settings_in(data.path(), "")).language().code(), "en");
  EXPECT_EQ(Engine(settings_in(data.path(), "zh")).language().code(), "zh");
  EXPECT_EQ(Engine(settings_in(data.path(), "")).language().code(), "en");
}

// The locale for one test, put back afterwards.
struct SystemLocale {
  std::string before;
  bool had = false;
  explicit SystemLocale(const char* locale) {
    if (const char* old = std::getenv("LC_ALL")) {
      before = old;
      had = true;
    }
    ::setenv("LC_ALL", locale, 1);
  }
  ~SystemLocale() {
    if (had) {
      ::setenv("LC_ALL", before.c_str(), 1);
    } else {
      ::unsetenv("LC_ALL");
    }
  }
};

TEST(EngineLanguage, WithoutAChoiceTheSystemLocaleDecides) {
  for (const auto& [locale, code] : {std::pair{"zh_CN.UTF-8", "zh"}, {"de_DE.UTF-8", "en"}, {"en_US.UTF-8", "en"}}) {
    const SystemLocale system(locale);
    testing::TempFolder data;
    // An old preferences file, from before there was a language to choose.
    std::ofstream(data.path() / "preferences.json") << R"({"quality_mode": 2, "viewdist": 120.0})";
    Engine engine(settings_in(data.path(), ""));
    EXPECT_EQ(engine.language().code(), code) << locale;
    EXPECT_EQ(engine.preferences().get_int("quality_mode"), 2);
  }
}

}  // namespace
}  // namespace fm
