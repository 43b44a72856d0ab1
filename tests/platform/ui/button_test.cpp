#include "platform/ui/button.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/window/screen.h"
#include "support/test_world.h"

namespace fm {
namespace {

// A canvas at its reference size with one button of 200 x 100 units at
// the centre, and a label child.
struct ButtonWorld : testing::TestWorld {
  Object* canvas_object = nullptr;
  Canvas* canvas = nullptr;
  Button* button = nullptr;
  int clicks = 0;

  ButtonWorld() {
    scene().system<Screen>().set_size({1280, 720});
    canvas_object = &scene().create("Canvas");
    canvas = &canvas_object->add_component<Canvas>();
    Object& b = scene().create("Button", canvas_object);
    button = &b.add_component<Button>();
    button->size = {200, 100};
    Object& label = scene().create("Label", &b);
    label.add_component<Text>().text = "吃";
    button->add_click_handler([this] { ++clicks; });
    frames(1);
  }
  Input& input() { return scene().system<Input>(); }
  // Press in one frame, release in the next, at a screen point.
  void click_at(glm::vec2 at) {
    input().set_mouse_button(1, true, at);
    frames(1);
    input().set_mouse_button(1, false, at);
    frames(1);
  }
};

TEST(Button, ClickInsideAShownInteractableButtonCallsItsHandlersOnce) {
  ButtonWorld world;
  world.click_at({640, 360});
  EXPECT_EQ(world.clicks, 1);
  world.click_at({730, 400});  // near the corner, still inside
  EXPECT_EQ(world.clicks, 2);
  EXPECT_EQ(world.button->label(), "吃");
}

TEST(Button, NoClickOutsideHiddenOrNotInteractable) {
  struct Case {
    const char* what;
    void (*prepare)(ButtonWorld&);
    glm::vec2 at;
  };
  const Case cases[] = {
      {"outside", [](ButtonWorld&) {}, {640, 420}},
      {"hidden", [](ButtonWorld& w) { w.button->object().set_active(false); }, {640, 360}},
      {"canvas disabled", [](ButtonWorld& w) { w.canvas->enabled = false; }, {640, 360}},
      {"not interactable", [](ButtonWorld& w) { w.button->interactable = false; }, {640, 360}},
  };
  for (const Case& c : cases) {
    ButtonWorld world;
    c.prepare(world);
    world.click_at(c.at);
    EXPECT_EQ(world.clicks, 0) << c.what;
  }
}

TEST(Button, PressInsideReleasedOutsideIsNoClick) {
  ButtonWorld world;
  world.input().set_mouse_button(1, true, {640, 360});
  world.frames(1);
  world.input().set_mouse_button(1, false, {100, 100});
  world.frames(1);
  EXPECT_EQ(world.clicks, 0);
}

TEST(Button, ATapOfAFingerClicks) {
  ButtonWorld world;
  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.fingerId = 7;
  down.tfinger.x = 0.5f;
  down.tfinger.y = 0.5f;
  world.input().handle_event(down);
  world.frames(1);
  SDL_Event up = down;
  up.type = SDL_FINGERUP;
  world.input().handle_event(up);
  world.frames(1);
  EXPECT_EQ(world.clicks, 1);
}

TEST(Button, LayoutScalesWithTheWindow) {
  ButtonWorld world;
  // Half the reference size: the button is half as big and still centred.
  world.scene().system<Screen>().set_size({640, 360});
  const ScreenRect rect = world.button->screen_rect();
  EXPECT_NEAR(rect.size().x, 100.0f, 0.01f);
  EXPECT_NEAR(rect.centre().x, 320.0f, 0.01f);
  world.click_at({360, 200});
  EXPECT_EQ(world.clicks, 1);
  world.click_at({400, 180});  // inside at full size, outside at half
  EXPECT_EQ(world.clicks, 1);
}

}  // namespace
}  // namespace fm

namespace fm {
namespace {

std::vector<std::string> shown_names(Scene& scene) {
  std::vector<std::string> names;
  for (Widget* w : scene.system<UiSystem>(scene).shown_widgets()) names.push_back(w->object().name);
  return names;
}

// The interface keeps its own list of widgets: it draws and hands the
// pointer to them in the same order as a walk of the whole scene would,
// and forgets destroyed ones, however many other objects the scene holds.
TEST(Button, WidgetsComeInDrawingOrderAndLeaveWhenDestroyed) {
  ButtonWorld world;
  Scene& scene = world.scene();
  for (int i = 0; i < 50; ++i) scene.create("Ant");  // the rest of the scene
  Object& top = scene.create("Top canvas");
  top.add_component<Canvas>().sort_order = 1;
  Object& over = scene.create("Over", &top);
  over.add_component<Button>().size = {200, 100};
  Object& later = scene.create("Later canvas");
  later.add_component<Canvas>();
  scene.create("Late text", &later).add_component<Text>();
  Object& first_child = *world.canvas_object->child(0);
  Object& inserted = scene.create("Inserted");
  inserted.add_component<Text>();
  inserted.set_parent(world.canvas_object);
  world.frames(1);
  EXPECT_EQ(shown_names(scene), (std::vector<std::string>{"Button", "Label", "Inserted", "Late text", "Over"}));
  EXPECT_EQ(&first_child, world.canvas_object->child(0));

  over.set_active(false);
  world.click_at({640, 360});
  EXPECT_EQ(world.clicks, 1) << "hidden, the button on top takes no press";
  over.set_active(true);
  world.frames(1);
  world.click_at({640, 360});
  EXPECT_EQ(world.clicks, 1) << "shown again, it lies over the button";

  scene.destroy(over);
  world.frames(1);
  EXPECT_EQ(shown_names(scene), (std::vector<std::string>{"Button", "Label", "Inserted", "Late text"}));
  world.click_at({640, 360});
  EXPECT_EQ(world.clicks, 2);
}

}  // namespace
}  // namespace fm
