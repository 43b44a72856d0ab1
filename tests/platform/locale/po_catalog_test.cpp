#include "platform/locale/po_catalog.h"

#include <gtest/gtest.h>

#include "platform/content/content_error.h"

namespace fm {
namespace {

TEST(PoCatalog, ReadsEntriesAsTranslatorsToolsWriteThem) {
  const PoCatalog catalog = PoCatalog::parse(R"(# a translator's comment
msgid ""
msgstr ""
"Language: en\n"

#: content/scenes/menu.json
msgid "开始"
msgstr "Start"

msgid ""
"欢迎\n"
"来到"
msgstr "Welcome\n"
"to \"the\" nest\\"

msgid "未译"
msgstr ""

msgctxt "button"
msgid "咬"
msgstr "Bite"

msgid "一只蚂蚁"
msgid_plural "%d 只蚂蚁"
msgstr[0] "one ant"
msgstr[1] "%d ants"
)",
                                             "test.po");
  EXPECT_EQ(catalog.entries().size(), 4u);  // the header and the untranslated entry are left out
  ASSERT_NE(catalog.find("开始"), nullptr);
  EXPECT_EQ(*catalog.find("开始"), "Start");
  ASSERT_NE(catalog.find("欢迎\n来到"), nullptr);
  EXPECT_EQ(*catalog.find("欢迎\n来到"), "Welcome\nto \"the\" nest\\");
  EXPECT_EQ(catalog.find("未译"), nullptr);
  EXPECT_EQ(catalog.find(""), nullptr);
  EXPECT_EQ(*catalog.find("咬"), "Bite");
  EXPECT_EQ(*catalog.find("一只蚂蚁"), "one ant");
}

TEST(PoCatalog, MalformedTextIsRefusedWithItsLine) {
  struct Case {
    const char* text;
    const char* where;
  };
  for (const Case& c : {
           Case{"msgid \"a\"\nmsgstr \"b\nmsgid \"c\"\nmsgstr \"d\"\n", "bad.po:2:"},
           Case{"msgid \"a\"\n\nmsgid \"c\"\nmsgstr \"d\"\n", "bad.po:3:"},
           Case{"msgstr \"b\"\n", "bad.po:1:"},
           Case{"\"loose\"\n", "bad.po:1:"},
           Case{"msgid \"a\\q\"\nmsgstr \"b\"\n", "bad.po:1:"},
           Case{"msgid \"a\"\nmsgstr \"b\"\nmsgtxt \"c\"\n", "bad.po:3:"},
           Case{"msgid \"a\"\n", "bad.po:"},
       }) {
    try {
      PoCatalog::parse(c.text, "bad.po");
      ADD_FAILURE() << "taken: " << c.text;
    } catch (const ContentError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(c.where)) << e.what();
    }
  }
}

}  // namespace
}  // namespace fm
