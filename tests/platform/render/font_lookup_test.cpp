#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "platform/content/asset_content.h"
#include "platform/content/folder_content.h"
#include "platform/render/font_finder.h"

namespace fm {
namespace {

namespace fs = std::filesystem;

// A content folder with its files.txt, as the build lays out a phone's
// assets; `font` names a file to put under fonts/ ("" for none).
struct FontContent {
  fs::path root;
  explicit FontContent(const std::string& font, const fs::path& copy_of = {}) {
    root = fs::temp_directory_path() / ("fm-font-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "fonts");
    std::ofstream index(root / "files.txt");
    if (font.empty()) return;
    if (copy_of.empty()) {
      std::ofstream(root / "fonts" / font);  // empty: unreadable as a font
    } else {
      fs::copy_file(copy_of, root / "fonts" / font);
    }
    index << "fonts/" << font << "\n";
  }
  ~FontContent() { fs::remove_all(root); }
};

class FontLookup : public ::testing::TestWithParam<bool> {
 protected:
  // The phone's way (through SDL's RWops and files.txt) or a desktop folder.
  std::unique_ptr<ContentFiles> open(const FontContent& c) const {
    if (GetParam()) return std::make_unique<AssetContent>(c.root.string());
    return std::make_unique<FolderContent>(c.root);
  }
};

TEST_P(FontLookup, AFontInTheContentComesBeforeTheSystemOnes) {
  const auto system_font = find_cjk_font();
  ASSERT_TRUE(system_font) << "the tests need fonts-wqy-microhei or fonts-noto-cjk";
  const FontContent shipped("shipped.ttc", *system_font);
  const FontFile font = load_interface_font(*open(shipped));
  EXPECT_NE(font.origin.find("fonts/shipped.ttc"), std::string::npos) << font.origin;
  EXPECT_EQ(font.bytes.size(), fs::file_size(*system_font));
}

TEST_P(FontLookup, WithoutOneTheSystemFontServes) {
  const FontContent bare("");
  const FontFile font = load_interface_font(*open(bare));
  EXPECT_EQ(fs::path(font.origin), find_cjk_font());
  EXPECT_GT(font.bytes.size(), 100000u);
}

TEST_P(FontLookup, AnUnreadableShippedFontIsNamedInTheError) {
  const FontContent broken("broken.otf");
  try {
    load_interface_font(*open(broken));
    FAIL() << "an empty font file was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("fonts/broken.otf"), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Content, FontLookup, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "PhoneAssets" : "Folder"; });

}  // namespace
}  // namespace fm
