#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/game_view.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/render/ui_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/interface_fit.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_scale.h"
#include "platform/ui/ui_system.h"
#include "platform/window/screen.h"
#include "presentation/key_bindings_panel.h"
#include "support/view_world.h"

namespace fm {
namespace {

// A label drawn at less than this share of its size has outgrown its button.
constexpr float squeezed = 0.8f;

struct Layout {
  glm::ivec2 screen;
  float ui_scale;
  const char* language;
};

std::string path_of(const Object& o) { return o.parent() ? path_of(*o.parent()) + "/" + o.name : o.name; }

bool has_controls(const Object& o) {
  for (const auto& c : o.components()) {
    if (const auto* w = dynamic_cast<const Widget*>(c.get()); w && is_focusable(w)) return true;
  }
  for (const Object* child : o.children()) {
    if (has_controls(*child)) return true;
  }
  return false;
}

// A panel of controls (the slot list, the new-game form): it takes the
// place of its sibling panels when it opens.
bool is_panel(const Object& o) { return o.get_component<Image>() && !o.get_component<Button>() && has_controls(o); }

// Every screen of a canvas: as it starts, and with each hidden part that
// holds controls (a panel, a dialog, a page) opened over it.
void hidden_parts(Object& o, std::vector<Object*>& parts) {
  for (Object* child : o.children()) {
    if (!child->is_active_self() && has_controls(*child)) parts.push_back(child);
    hidden_parts(*child, parts);
  }
}

// The game's scenes at one window size, language and interface size.
class InterfaceAt {
 public:
  explicit InterfaceAt(const Layout& layout)
      : layout_(layout), engine_(settings(data_.path(), layout.language)), view_(engine_, window(layout.screen)) {
    UiScale::write(engine_.preferences(), layout.ui_scale);
  }

  // Faults of every screen of the scene: controls off the screen or over
  // each other, labels too long for their buttons.
  std::string faults_of_scene(int index) {
    engine_.load_scene_now(index);
    engine_.scene().system<Screen>().set_size(layout_.screen);
    engine_.run_for(1.0);
    std::ostringstream faults;
    const std::vector<Canvas*> canvases = engine_.scene().find_components<Canvas>(true);
    std::vector<Canvas*> on_at_start;
    for (Canvas* c : canvases) {
      if (c->is_active_and_enabled()) on_at_start.push_back(c);
    }
    for (Canvas* canvas : canvases) {
      Object& root = canvas->object();
      const bool was_active = root.is_active_self(), was_enabled = canvas->enabled;
      // A screen that opens later (the species, the nest view) takes the
      // place of what the scene starts with, or dims it.
      const bool opens_later = !canvas->is_active_and_enabled();
      for (Canvas* other : on_at_start) other->enabled = !opens_later;
      root.set_active(true);
      engine_.scene().run_creation_hooks();  // before the canvas is shown: some hide it as they start
      canvas->enabled = true;
      if (auto* keys = root.get_component<KeyBindingsPanel>()) keys->open();
      check(path_of(root), faults);
      std::vector<Object*> parts;
      hidden_parts(root, parts);
      for (Object* part : parts) {
        std::vector<Object*> opened, closed;
        for (Object* o = part; o != &root; o = o->parent()) {
          if (!o->is_active_self()) opened.push_back(o);
          o->set_active(true);
        }
        for (Object* o : opened) {
          if (!is_panel(*o)) continue;
          for (Object* sibling : o->parent()->children()) {
            if (sibling != o && sibling->is_active_self() && is_panel(*sibling)) closed.push_back(sibling);
          }
        }
        for (Object* o : closed) o->set_active(false);
        check(path_of(*part), faults);
        for (Object* o : opened) o->set_active(false);
        for (Object* o : closed) o->set_active(true);
      }
      canvas->enabled = was_enabled;
      root.set_active(was_active);
      for (Canvas* other : on_at_start) other->enabled = true;
    }
    return faults.str();
  }

 private:
  static EngineSettings settings(const std::filesystem::path& data, const char* language) {
    EngineSettings s = testing::game_content_settings(data);
    s.content_dir = FM_BUILD_CONTENT_DIR;  // the content with the catalogs
    s.language = language;
    return s;
  }
  static WindowSettings window(glm::ivec2 size) {
    testing::keep_display_open();
    WindowSettings s;
    s.size = size;
    s.visible = false;
    s.vsync = false;
    s.resizable = false;
    s.fit_to_screen = false;
    s.needs_display = false;
    return s;
  }

  void check(const std::string& screen, std::ostringstream& faults) {
    // Parts opened here join the interface as a frame's start would join them.
    engine_.scene().run_creation_hooks();
    UiSystem& ui = engine_.scene().system<UiSystem>(engine_.scene());
    ui.set_text_extent([this](const Text& text) { return view_.interface_renderer().text_extent(text); });
    ui.fit_interface();
    const std::vector<Widget*> shown = ui.shown_widgets();
    const glm::vec2 size(layout_.screen);
    const std::vector<Widget*> controls = InterfaceFit::reachable_controls(shown, size);
    std::vector<const Widget*> seen;
    for (const Widget* w : controls) {
      const ScreenRect r = w->screen_rect();
      if (r.min.x < -1 || r.min.y < -1 || r.max.x > size.x + 1 || r.max.y > size.y + 1) {
        faults << screen << ": " << path_of(w->object()) << " leaves the screen\n";
      }
      for (const Widget* other : seen) {
        const ScreenRect o = other->screen_rect();
        const glm::vec2 low = glm::max(r.min, o.min), high = glm::min(r.max, o.max);
        if (high.x - low.x > 1 && high.y - low.y > 1) {
          faults << screen << ": " << path_of(w->object()) << " lies over " << path_of(other->object()) << "\n";
        }
      }
      seen.push_back(w);
      const auto* button = dynamic_cast<const Button*>(w);
      const Text* label = button ? button->object().get_component_in_children<Text>() : nullptr;
      if (!label || label->shown_text().empty()) continue;
      const float fit = view_.interface_renderer().text_fit(*label);
      if (fit < squeezed) {
        faults << screen << ": the label \"" << label->shown_text() << "\" of " << path_of(w->object())
               << " is too long for its button (drawn at " << int(fit * 100) << " %)\n";
      }
    }
  }

  Layout layout_;
  testing::TempFolder data_;
  Engine engine_;
  GameView view_;
};

class InterfaceLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(InterfaceLayout, EveryScreenKeepsItsButtonsOnScreenApartAndAroundTheirLabels) {
  InterfaceAt interface(GetParam());
  for (int scene = 0; scene <= 2; ++scene) {
    EXPECT_EQ(interface.faults_of_scene(scene), "") << "scene " << scene;
  }
}

INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, InterfaceLayout,
                         ::testing::Values(Layout{{1024, 600}, 2.0f, "en"}, Layout{{1024, 600}, 2.0f, "zh"},
                                           Layout{{1024, 600}, 0.75f, "en"}, Layout{{1280, 720}, 2.0f, "en"},
                                           Layout{{1280, 720}, 0.75f, "zh"}, Layout{{1280, 720}, 1.0f, "en"}),
                         [](const auto& layout_info) {
                           const Layout& l = layout_info.param;
                           return std::to_string(l.screen.x) + "x" + std::to_string(l.screen.y) + "_" +
                                  std::to_string(int(l.ui_scale * 100)) + "_" + l.language;
                         });

}  // namespace
}  // namespace fm
