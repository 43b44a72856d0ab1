#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_input.h"
#include "platform/ui/toggle.h"
#include "platform/window/screen.h"
#include "support/test_world.h"

namespace fm {
namespace {

// One control of 400 x 40 units at the centre of a reference-sized screen
// (x 440..840, y 340..380 in pixels).
template <class Control>
struct ControlWorld : testing::TestWorld {
  Control* control = nullptr;
  ControlWorld() {
    scene().system<Screen>().set_size({1280, 720});
    Object& canvas = scene().create("Canvas");
    canvas.add_component<Canvas>();
    control = &scene().create("Control", &canvas).add_component<Control>();
    control->size = {400, 40};
    frames(1);
  }
  Input& input() { return scene().system<Input>(); }
  void press(glm::vec2 at) {
    input().set_mouse_button(1, true, at);
    frames(1);
  }
  void release(glm::vec2 at) {
    input().set_mouse_button(1, false, at);
    frames(1);
  }
};

TEST(Slider, DraggingSetsTheValueWithinItsBounds) {
  ControlWorld<Slider> world;
  world.control->min_value = 10;
  world.control->max_value = 110;
  std::vector<float> heard;
  world.control->add_change_handler([&](float v) { heard.push_back(v); });
  world.press({540, 360});
  EXPECT_FLOAT_EQ(world.control->value, 35.0f);
  world.input().move_mouse({2000, 360}, {1460, 0});
  world.frames(1);
  EXPECT_FLOAT_EQ(world.control->value, 110.0f);
  world.release({2000, 360});
  EXPECT_EQ(heard, (std::vector<float>{35.0f, 110.0f}));
  world.control->whole_numbers = true;
  world.control->set_value(42.4f);
  EXPECT_FLOAT_EQ(world.control->value, 42.0f);
}

TEST(Dropdown, ClickOpensTheListAndAClickOnAnOptionPicksIt) {
  ControlWorld<Dropdown> world;
  world.control->options = {"10 秒", "20 秒", "40 秒"};
  int heard = -1;
  world.control->add_change_handler([&](int v) { heard = v; });
  world.press({640, 360});
  world.release({640, 360});
  ASSERT_TRUE(world.control->is_open());
  // Options hang below the header, one header height each.
  world.press({640, 280});
  world.release({640, 280});
  EXPECT_FALSE(world.control->is_open());
  EXPECT_EQ(world.control->value, 1);
  EXPECT_EQ(heard, 1);
  // Open, then a press elsewhere closes it and changes nothing.
  world.press({640, 360});
  world.release({640, 360});
  world.press({100, 100});
  world.release({100, 100});
  EXPECT_FALSE(world.control->is_open());
  EXPECT_EQ(world.control->value, 1);
}

TEST(TextInput, TypingGoesToTheFocusedFieldWithinItsLimit) {
  ControlWorld<TextInput> world;
  world.control->character_limit = 4;
  std::string ended;
  world.control->add_end_edit_handler([&](const std::string& t) { ended = t; });
  world.press({640, 360});
  world.release({640, 360});
  ASSERT_TRUE(world.control->is_focused());
  world.control->type("蚁巢ab");
  world.control->type("c");
  EXPECT_EQ(world.control->text, "蚁巢ab");
  world.control->erase_last();
  EXPECT_EQ(world.control->text, "蚁巢a");
  world.press({100, 100});
  EXPECT_FALSE(world.control->is_focused());
  EXPECT_EQ(ended, "蚁巢a");
}

TEST(Toggle, AClickOnItFlipsItAndAPressReleasedElsewhereDoesNot) {
  ControlWorld<Toggle> world;
  std::vector<bool> heard;
  world.control->add_change_handler([&](bool on) { heard.push_back(on); });
  world.press({800, 360});  // on its label's part, right of the box
  world.release({800, 360});
  EXPECT_TRUE(world.control->is_on);
  world.press({640, 360});
  world.release({100, 100});
  EXPECT_TRUE(world.control->is_on);
  world.control->interactable = false;
  world.press({640, 360});
  world.release({640, 360});
  EXPECT_TRUE(world.control->is_on);
  EXPECT_EQ(heard, std::vector<bool>{true});
}

TEST(TextInput, AskTheWindowForTheKeyboardWhileEdited) {
  ControlWorld<TextInput> world;
  EXPECT_FALSE(world.input().text_field_wanted());
  world.press({640, 360});
  world.release({640, 360});
  EXPECT_TRUE(world.input().text_field_wanted());
  EXPECT_EQ(world.input().text_field_min(), glm::vec2(440, 340));
  world.control->object().set_active(false);
  world.frames(1);
  EXPECT_FALSE(world.input().text_field_wanted()) << "a hidden field gives the keyboard back";
}

}  // namespace
}  // namespace fm
