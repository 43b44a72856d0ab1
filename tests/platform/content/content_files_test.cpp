#include <gtest/gtest.h>

#include <memory>

#include "platform/content/asset_content.h"
#include "platform/content/content_error.h"
#include "platform/content/content_location.h"
#include "platform/content/folder_content.h"

namespace fm {
namespace {

// The build's copy of the content, read from a folder and through SDL's
// RWops as an APK's assets are: both give the same files.
class ContentBackends : public ::testing::TestWithParam<bool> {
 protected:
  std::unique_ptr<ContentFiles> open() const {
    if (GetParam()) return std::make_unique<AssetContent>(FM_BUILD_CONTENT_DIR);
    return std::make_unique<FolderContent>(FM_BUILD_CONTENT_DIR);
  }
};

TEST_P(ContentBackends, ReadAndListTheGameFiles) {
  const auto content = open();
  const auto text = content->read("scenes/build_list.json");
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("game"), std::string::npos);
  EXPECT_TRUE(content->contains("templates/worker.json"));

  const auto templates = content->list("templates", ".json");
  EXPECT_NE(std::find(templates.begin(), templates.end(), "templates/worker.json"), templates.end());
  for (const std::string& name : templates) EXPECT_TRUE(name.starts_with("templates/")) << name;
  const auto everything = content->list("", ".json");
  EXPECT_GT(everything.size(), templates.size());
  EXPECT_TRUE(std::is_sorted(everything.begin(), everything.end()));
}

TEST_P(ContentBackends, MissingAndEscapingNamesAreNotFound) {
  const auto content = open();
  for (const char* name : {"scenes/nowhere.json", "../content/scenes/build_list.json", "/etc/passwd",
                           "scenes/../scenes/build_list.json", "scenes\\game.json", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(content->contains(name));
    EXPECT_FALSE(content->read(name));
  }
  try {
    content->read_required("scenes/nowhere.json");
    FAIL() << "a missing file was read";
  } catch (const ContentError& error) {
    EXPECT_NE(std::string(error.what()).find("scenes/nowhere.json"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("missing"), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(FolderAndAssets, ContentBackends, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "Assets" : "Folder"; });

TEST(ContentLocation, AFolderWithoutTheGamesScenesIsRefusedByName) {
  try {
    find_content_folder(FM_TEST_FIXTURES_DIR);
    FAIL() << "a folder without scenes was taken for content";
  } catch (const ContentNotFound& error) {
    EXPECT_NE(std::string(error.what()).find(std::string(FM_TEST_FIXTURES_DIR) + "/scenes/build_list.json"),
              std::string::npos)
        << error.what();
  }
  EXPECT_EQ(find_content_folder(FM_BUILD_CONTENT_DIR), FM_BUILD_CONTENT_DIR);
}

}  // namespace
}  // namespace fm
