#include "platform/ui/ui_scale.h"

#include <gtest/gtest.h>

#include "platform/storage/data_folder.h"
#include "platform/storage/preferences.h"
#include "support/test_world.h"

namespace fm {
namespace {

TEST(UiScale, KeepsTheChosenSizeAndReadsAnOlderTextSizeAsIt) {
  testing::TempFolder data;
  const DataFolder folder(data.path());
  {
    Preferences older(folder);
    older.set_float(UiScale::older_text_key, 1.5f);  // a file from before the interface size
    older.commit();
  }
  Preferences preferences(folder);
  EXPECT_FLOAT_EQ(UiScale::read(preferences), 1.5f);
  UiScale::write(preferences, 3.0f);
  EXPECT_FLOAT_EQ(UiScale::read(preferences), UiScale::largest) << "kept within 75 to 200 %";
  EXPECT_FALSE(preferences.has_key(UiScale::older_text_key)) << "one setting for one job";
  UiScale::write(preferences, 0.8f);
  preferences.commit();
  EXPECT_FLOAT_EQ(UiScale::read(Preferences(folder)), 0.8f) << "and it is kept";
}

// A button of 40 units on phones: it is made 48 dp tall (dp = pixels * 160 / dpi).
TEST(UiScale, APhonesDefaultMakesTheLowestButtonAFingerHigh) {
  struct Case {
    float dpi, pixels_per_unit, expected;
  };
  for (const Case c : {Case{480.0f, 1.5f, 2.0f},   // 2400x1080 at 480 dpi: 60 px = 20 dp, wants 144 px
                       Case{160.0f, 1.0f, 1.2f},   // 48 px at 1 px/dp
                       Case{120.0f, 1.5f, 1.0f},   // already larger than a finger
                       Case{0.0f, 1.5f, 1.0f}}) {  // no density known
    const float scale = UiScale::phone_default(c.dpi, c.pixels_per_unit, UiScale::lowest_button_units);
    EXPECT_NEAR(scale, c.expected, 1e-4f) << c.dpi << " dpi";
    if (c.dpi > 0.0f && scale < UiScale::largest) {
      EXPECT_GE(UiScale::lowest_button_units * c.pixels_per_unit * scale * 160.0f / c.dpi, 47.99f);
    }
  }
}

}  // namespace
}  // namespace fm
