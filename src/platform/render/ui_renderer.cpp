#include "platform/render/ui_renderer.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/content/content_error.h"
#include "platform/content/content_files.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/locale/po_catalog.h"
#include "platform/render/chart_drawing.h"
#include "platform/render/font_finder.h"
#include "platform/render/frame_stats.h"
#include "platform/render/gl_program.h"
#include "platform/text/unicode_text.h"
#include "platform/ui/button.h"
#include "platform/ui/chart.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_columns.h"
#include "platform/ui/text_input.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"
#include "platform/window/screen.h"

namespace fm {

namespace {

// Pixels a text keeps from the screen's left and right edges.
constexpr float screen_margin = 6.0f;
// Glyphs are rasterised at this size and scaled for every text size.
constexpr float font_pixels = 32.0f;
constexpr float pi = 3.14159265358979f;

char32_t next_codepoint(const std::string& s, size_t& i) {
  const Utf8Character c = utf8_character_or_replacement(s, i);
  i += c.length;
  return c.code;
}

void collect_strings(const nlohmann::json& value, std::vector<std::string>& out) {
  if (value.is_string()) out.push_back(value.get<std::string>());
  if (value.is_array() || value.is_object()) {
    for (const auto& item : value) collect_strings(item, out);
  }
}

ImU32 to_color(glm::vec4 c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w)); }

// ImGui's y runs down from the top.
ImVec2 to_imgui(glm::vec2 p, glm::ivec2 screen) { return {p.x, static_cast<float>(screen.y) - p.y}; }

void shape(ImDrawList& list, const std::string& sprite, ImVec2 a, ImVec2 b, ImU32 color) {
  const ImVec2 centre{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
  const float radius = std::min(std::abs(b.x - a.x), std::abs(b.y - a.y)) * 0.5f;
  if (sprite == "circle") {
    list.AddCircleFilled(centre, radius, color, 40);
  } else if (sprite == "ring") {
    list.AddCircle(centre, radius * 0.9f, color, 40, radius * 0.18f);
  } else if (sprite == "rounded") {
    list.AddRectFilled(a, b, color, std::min(radius, 12.0f));
  } else if (sprite == "arrow") {
    list.AddTriangleFilled({a.x, b.y}, {b.x, centre.y}, {a.x, a.y}, color);
  } else {
    list.AddRectFilled(a, b, color);
  }
}

}  // namespace

UiRenderer::UiRenderer(const ContentFiles& content) {
  font_file_ = load_interface_font(content);
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no layout file in the working folder
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  // Printable ASCII, then every character of the content's texts.
  for (char32_t c = 0x20; c < 0x7F; ++c) characters_.insert(c);
  characters_.insert(U'\u3000');  // the space of tables set in columns
  for (const std::string& name : content.list("", ".json")) {
    const nlohmann::json parsed = nlohmann::json::parse(content.read(name).value_or(""), nullptr, false);
    std::vector<std::string> strings;
    collect_strings(parsed, strings);
    for (const std::string& s : strings) add_text(s);
  }
  // And those of every translation, so that a change of language needs no
  // new font.
  for (const std::string& name : content.list("locale", ".po")) {
    try {
      const PoCatalog catalog = PoCatalog::parse(content.read(name).value_or(""), name);
      for (const auto& entry : catalog.entries()) add_text(entry.second);
    } catch (const ContentError&) {
      // Language::set reports a broken catalog; its texts are not shown.
    }
  }
  build_font();
  if (!ImGui_ImplOpenGL3_Init(glsl_version_line())) throw std::runtime_error("the interface cannot use OpenGL");
  backend_ready_ = true;
}

UiRenderer::~UiRenderer() {
  ImGui::SetCurrentContext(context_);
  if (backend_ready_) ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(context_);
}

void UiRenderer::add_text(const std::string& utf8) {
  for (size_t i = 0; i < utf8.size();) {
    const char32_t c = next_codepoint(utf8, i);
    if (c < 0x20 || c > 0xFFFF) continue;  // ImGui 1.86 keeps 16-bit characters
    if (characters_.insert(c).second) font_stale_ = true;
  }
}

void UiRenderer::build_font() {
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  ranges_.clear();
  for (char32_t c : characters_) {
    if (!ranges_.empty() && static_cast<char32_t>(ranges_.back()) + 1 == c) {
      ranges_.back() = static_cast<unsigned short>(c);
    } else {
      ranges_.push_back(static_cast<unsigned short>(c));
      ranges_.push_back(static_cast<unsigned short>(c));
    }
  }
  ranges_.push_back(0);
  ImFontConfig config;
  config.OversampleH = 1;
  config.OversampleV = 1;
  config.PixelSnapH = true;
  config.FontDataOwnedByAtlas = false;  // the bytes stay ours, for every rebuild
  font_ = io.Fonts->AddFontFromMemoryTTF(font_file_.bytes.data(), static_cast<int>(font_file_.bytes.size()),
                                         font_pixels, &config, ranges_.data());
  if (!font_) throw std::runtime_error("the font " + font_file_.origin + " cannot be read; " + missing_font_message);
  io.Fonts->Build();
  font_stale_ = false;
}

int UiRenderer::draw(Scene& scene, glm::ivec2 screen, float frame_time, const FrameStats* stats) {
  ImGui::SetCurrentContext(context_);
  // Texts the content did not have: grow the font before this frame.
  std::vector<Widget*> widgets;
  UiSystem* ui = scene.find_system<UiSystem>();
  if (ui) widgets = ui->shown_widgets();
  for (Widget* w : widgets) {
    if (auto* t = dynamic_cast<Text*>(w)) add_text(t->shown_text());
    if (auto* d = dynamic_cast<Dropdown*>(w)) {
      for (const std::string& option : d->options) add_text(translated(*d, option));
    }
    if (auto* f = dynamic_cast<TextInput*>(w)) add_text(f->text.empty() ? translated(*f, f->placeholder) : f->text);
  }
  if (font_stale_) rebuild_font();
  if (ui) {
    // The interface may outlive this drawing (a window closed, the scene
    // going on headless): then it measures texts no more.
    ui->set_text_extent([alive = std::weak_ptr<UiRenderer*>(self_)](const Text& text) {
      const std::shared_ptr<UiRenderer*> renderer = alive.lock();
      return renderer ? (*renderer)->text_extent(text) : glm::vec2(0.0f);
    });
    ui->fit_interface();
  }
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(screen.x), static_cast<float>(screen.y));
  io.DeltaTime = frame_time > 0.0f ? frame_time : 1.0f / 60.0f;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  for (Widget* w : widgets) {
    // Inside a scrolled list only what lies in its window shows.
    const std::optional<ScreenRect> clip = w->clip_rect();
    if (!clip) {
      draw_widget(list, *w, screen);
      continue;
    }
    const ScreenRect r = w->screen_rect();
    if (r.max.x <= clip->min.x || r.min.x >= clip->max.x || r.max.y <= clip->min.y || r.min.y >= clip->max.y) continue;
    list.PushClipRect(to_imgui({clip->min.x, clip->max.y}, screen), to_imgui({clip->max.x, clip->min.y}, screen), true);
    draw_widget(list, *w, screen);
    list.PopClipRect();
  }
  if (ui) draw_focus(list, ui->navigation_focus(), screen);
  if (stats) draw_stats(*stats);
  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  ImGui_ImplOpenGL3_RenderDrawData(data);
  int calls = 0;
  for (int i = 0; i < data->CmdListsCount; ++i) calls += data->CmdLists[i]->CmdBuffer.Size;
  return calls;
}

void UiRenderer::draw_widget(ImDrawList& list, const Widget& widget, glm::ivec2 screen) {
  const ScreenRect rect = widget.drawn_rect();
  const ImVec2 top_left = to_imgui({rect.min.x, rect.max.y}, screen);
  const ImVec2 bottom_right = to_imgui({rect.max.x, rect.min.y}, screen);
  const float scale = widget.scale();
  const auto text_at = [&](const std::string& text, float size, glm::vec4 color, int alignment, ImVec2 a, ImVec2 b) {
    // A text wider than the screen keeps to the screen, off its very edge.
    a = ImVec2(std::max(a.x, screen_margin), std::max(a.y, 0.0f));
    b = ImVec2(std::min(b.x, float(screen.x) - screen_margin), std::min(b.y, float(screen.y)));
    const float pixels = fitted_text_pixels(text, std::max(size * scale, 1.0f), {b.x - a.x, b.y - a.y});
    const ImVec2 extent = font_->CalcTextSizeA(pixels, FLT_MAX, 0.0f, text.c_str());
    float x = a.x;
    if (alignment == Text::centre) x = (a.x + b.x - extent.x) * 0.5f;
    if (alignment == Text::right) x = b.x - extent.x;
    const float y = (a.y + b.y - extent.y) * 0.5f;
    const ImVec2 at(std::floor(x), std::floor(y));
    // A thin rim of the opposite brightness keeps every text readable
    // (at least 4.5:1 against its rim) over sky, grass or a bright button.
    const float luminance = 0.2126f * color.x + 0.7152f * color.y + 0.0722f * color.z;
    const ImU32 rim = luminance > 0.4f ? IM_COL32(12, 14, 12, static_cast<int>(220 * color.w))
                                       : IM_COL32(250, 250, 245, static_cast<int>(200 * color.w));
    const float r = std::max(1.0f, std::round(pixels / 28.0f));
    for (const ImVec2 d : {ImVec2(-r, 0), ImVec2(r, 0), ImVec2(0, -r), ImVec2(0, r), ImVec2(r, r)}) {
      list.AddText(font_, pixels, ImVec2(at.x + d.x, at.y + d.y), rim, text.c_str());
    }
    list.AddText(font_, pixels, at, to_color(color), text.c_str());
  };

  if (auto* image = dynamic_cast<const Image*>(&widget)) {
    glm::vec4 color = image->color;
    if (auto* button = image->object().get_component<Button>()) {
      if (button->is_pressed()) color *= glm::vec4(0.75f, 0.75f, 0.75f, 1.0f);
      if (!button->interactable) color.w *= 0.5f;
    }
    const float fill = std::clamp(image->fill_amount, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    if (image->fill_method == Image::radial && fill < 1.0f) {
      const ImVec2 centre{(top_left.x + bottom_right.x) * 0.5f, (top_left.y + bottom_right.y) * 0.5f};
      const float radius = std::min(bottom_right.x - top_left.x, bottom_right.y - top_left.y) * 0.5f;
      const float start = -pi * 0.5f;
      list.PathLineTo(centre);
      list.PathArcTo(centre, radius, start, start + fill * 2.0f * pi, 40);
      list.PathFillConvex(to_color(color));
      return;
    }
    ImVec2 a = top_left, b = bottom_right;
    if (image->fill_method == Image::vertical) {
      a.y = b.y - (b.y - a.y) * fill;
    } else {
      b.x = a.x + (b.x - a.x) * fill;
    }
    list.PushClipRect(a, b, true);
    shape(list, image->sprite, top_left, bottom_right, to_color(color));
    list.PopClipRect();
  } else if (auto* button = dynamic_cast<const Button*>(&widget)) {
    if (button->object().get_component<Image>()) return;  // the image is its face
    glm::vec4 color = button->color;
    if (button->is_pressed()) color *= glm::vec4(0.7f, 0.7f, 0.7f, 1.0f);
    if (!button->interactable) color.w *= 0.5f;
    list.AddRectFilled(top_left, bottom_right, to_color(color), 6.0f * scale);
  } else if (auto* text = dynamic_cast<const Text*>(&widget); text && text->number_column > 0.0f) {
    const TextColumns columns = split_number_column(text->shown_text());
    const float column = text->number_column * scale;
    const float gap = text->font_size * scale * 0.4f;
    text_at(columns.number, text->font_size, text->color, Text::right, top_left, {top_left.x + column, bottom_right.y});
    text_at(columns.words, text->font_size, text->color, Text::left, {top_left.x + column + gap, top_left.y},
            bottom_right);
  } else if (text) {
    text_at(text->shown_text(), text->font_size, text->color, text->alignment, top_left, bottom_right);
  } else if (auto* slider = dynamic_cast<const Slider*>(&widget)) {
    const float mid = (top_left.y + bottom_right.y) * 0.5f;
    const float half = std::max(3.0f, (bottom_right.y - top_left.y) * 0.15f);
    const float x = top_left.x + (bottom_right.x - top_left.x) * std::clamp(slider->normalized_value(), 0.0f, 1.0f);
    list.AddRectFilled({top_left.x, mid - half}, {bottom_right.x, mid + half}, IM_COL32(60, 60, 70, 230), half);
    list.AddRectFilled({top_left.x, mid - half}, {x, mid + half}, IM_COL32(90, 170, 90, 255), half);
    list.AddCircleFilled({x, mid}, half * 2.4f,
                         slider->interactable ? IM_COL32(235, 235, 235, 255) : IM_COL32(150, 150, 150, 255));
  } else if (auto* dropdown = dynamic_cast<const Dropdown*>(&widget)) {
    list.AddRectFilled(top_left, bottom_right, IM_COL32(235, 235, 235, 245), 4.0f * scale);
    const std::string current =
        dropdown->options.empty()
            ? std::string()
            : translated(*dropdown, dropdown->options[static_cast<size_t>(std::clamp(
                                        dropdown->value, 0, static_cast<int>(dropdown->options.size()) - 1))]);
    const float h = bottom_right.y - top_left.y;
    text_at(current, 24.0f, {0.1f, 0.1f, 0.1f, 1}, Text::left, {top_left.x + h * 0.3f, top_left.y}, bottom_right);
    list.AddTriangleFilled({bottom_right.x - h * 0.7f, top_left.y + h * 0.38f},
                           {bottom_right.x - h * 0.3f, top_left.y + h * 0.38f},
                           {bottom_right.x - h * 0.5f, top_left.y + h * 0.64f}, IM_COL32(40, 40, 40, 255));
    if (!dropdown->is_open()) return;
    // The list goes over everything drawn so far.
    ImDrawList& over = *ImGui::GetForegroundDrawList();
    for (int i = 0; i < static_cast<int>(dropdown->options.size()); ++i) {
      const ScreenRect r = dropdown->option_rect(i);
      const ImVec2 a = to_imgui({r.min.x, r.max.y}, screen), b = to_imgui({r.max.x, r.min.y}, screen);
      over.AddRectFilled(a, b, i == dropdown->value ? IM_COL32(200, 220, 255, 250) : IM_COL32(250, 250, 250, 250));
      over.AddText(font_, std::max(24.0f * scale, 1.0f), {a.x + h * 0.3f, a.y + (h - 24.0f * scale) * 0.5f},
                   IM_COL32(20, 20, 20, 255), translated(*dropdown, dropdown->options[static_cast<size_t>(i)]).c_str());
    }
  } else if (auto* field = dynamic_cast<const TextInput*>(&widget)) {
    list.AddRectFilled(top_left, bottom_right, IM_COL32(250, 250, 250, 240), 4.0f * scale);
    if (field->is_focused()) list.AddRect(top_left, bottom_right, IM_COL32(70, 130, 230, 255), 4.0f * scale, 0, 2.0f);
    const bool empty = field->text.empty();
    const float h = bottom_right.y - top_left.y;
    std::string shown = empty ? translated(*field, field->placeholder) : field->text;
    if (field->is_focused()) shown += "|";
    text_at(shown, 24.0f, empty ? glm::vec4(0.5f, 0.5f, 0.5f, 1) : glm::vec4(0.05f, 0.05f, 0.05f, 1), Text::left,
            {top_left.x + h * 0.25f, top_left.y}, bottom_right);
  } else if (auto* toggle = dynamic_cast<const Toggle*>(&widget)) {
    // The box at the left of its rectangle; the label is a child's text.
    const float side = bottom_right.y - top_left.y;
    const ImVec2 b{top_left.x + side, bottom_right.y};
    const ImU32 frame = toggle->interactable ? IM_COL32(235, 235, 235, 255) : IM_COL32(150, 150, 150, 255);
    list.AddRectFilled(top_left, b, IM_COL32(30, 30, 30, 220), 4.0f * scale);
    list.AddRect(top_left, b, frame, 4.0f * scale, 0, std::max(2.0f, side * 0.06f));
    if (toggle->is_on) {
      const ImVec2 points[3] = {{top_left.x + side * 0.22f, top_left.y + side * 0.52f},
                                {top_left.x + side * 0.42f, top_left.y + side * 0.74f},
                                {top_left.x + side * 0.80f, top_left.y + side * 0.28f}};
      list.AddPolyline(points, 3, IM_COL32(110, 220, 110, 255), 0, std::max(3.0f, side * 0.12f));
    }
  } else if (auto* chart = dynamic_cast<const Chart*>(&widget)) {
    draw_chart(list, *font_, *chart, top_left, bottom_right, scale);
  } else if (auto* stick = dynamic_cast<const Joystick*>(&widget)) {
    const ImVec2 centre{(top_left.x + bottom_right.x) * 0.5f, (top_left.y + bottom_right.y) * 0.5f};
    const float radius = (bottom_right.x - top_left.x) * 0.5f;
    const float travel = radius * 2.0f * stick->knob_travel;
    list.AddCircleFilled(centre, radius, IM_COL32(255, 255, 255, 50), 48);
    list.AddCircle(centre, radius, IM_COL32(255, 255, 255, 120), 48, 2.0f);
    const ImVec2 knob{centre.x + stick->value().x * travel, centre.y - stick->value().y * travel};
    list.AddCircleFilled(knob, radius * 0.42f, IM_COL32(255, 255, 255, stick->is_held() ? 200 : 130), 40);
  }
}

float UiRenderer::fitted_text_pixels(const std::string& text, float pixels, ImVec2 room) const {
  // A text longer than its rectangle (a label in another language) is set
  // smaller rather than drawn over its button's edge.
  const ImVec2 extent = font_->CalcTextSizeA(pixels, FLT_MAX, 0.0f, text.c_str());
  const float fit =
      std::min(extent.x > room.x ? room.x / extent.x : 1.0f, extent.y > room.y ? room.y / extent.y : 1.0f);
  return std::max(pixels * fit, 1.0f);
}

float UiRenderer::text_fit(const Text& text) {
  const float pixels = std::max(text.font_size * text.scale(), 1.0f);
  return drawn_pixels(text) / pixels;
}

glm::vec2 UiRenderer::text_extent(const Text& text) {
  const float pixels = drawn_pixels(text);
  const ImVec2 extent = font_->CalcTextSizeA(pixels, FLT_MAX, 0.0f, text.shown_text().c_str());
  return {extent.x, extent.y};
}

float UiRenderer::drawn_pixels(const Text& text) {
  ImGui::SetCurrentContext(context_);
  const std::string shown = text.shown_text();
  add_text(shown);
  if (font_stale_) rebuild_font();
  const ScreenRect rect = text.screen_rect();
  const Screen* shown_on = text.object().scene() ? text.object().scene()->find_system<Screen>() : nullptr;
  const glm::vec2 screen = shown_on ? glm::vec2(shown_on->size()) : rect.max;
  const glm::vec2 room =
      glm::min(rect.max, screen - glm::vec2(screen_margin, 0.0f)) - glm::max(rect.min, glm::vec2(screen_margin, 0.0f));
  const float pixels = std::max(text.font_size * text.scale(), 1.0f);
  return fitted_text_pixels(shown, pixels, {room.x, room.y});
}

void UiRenderer::rebuild_font() {
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  build_font();
  ImGui_ImplOpenGL3_CreateFontsTexture();
}

void UiRenderer::draw_focus(ImDrawList& list, const Widget* focus, glm::ivec2 screen) {
  if (!focus || !focus->is_shown()) return;
  const ScreenRect rect = focus->screen_rect();
  const float margin = 4.0f * focus->scale();
  const ImVec2 a = to_imgui({rect.min.x - margin, rect.max.y + margin}, screen);
  const ImVec2 b = to_imgui({rect.max.x + margin, rect.min.y - margin}, screen);
  const float thickness = std::max(2.0f, 4.0f * focus->scale());
  // Dark under bright: the ring shows over a light button and dark grass alike.
  list.AddRect(a, b, IM_COL32(20, 20, 20, 230), 8.0f * focus->scale(), 0, thickness + 2.0f);
  list.AddRect(a, b, IM_COL32(255, 214, 64, 255), 8.0f * focus->scale(), 0, thickness);
}

void UiRenderer::draw_stats(const FrameStats& stats) {
  ImGui::SetNextWindowPos(ImVec2(8, 8));
  ImGui::SetNextWindowBgAlpha(0.6f);
  ImGui::Begin("Statistics", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
  ImGui::SetWindowFontScale(0.55f);
  ImGui::Text("frame %.2f ms (%.0f fps)", stats.frame_ms, stats.frame_ms > 0.0 ? 1000.0 / stats.frame_ms : 0.0);
  ImGui::Text("simulation %.2f ms  drawing %.2f ms  presentation %.2f ms", stats.simulation_ms, stats.drawing_ms,
              stats.presentation_ms);
  ImGui::Text("draw calls %d  objects %d  instances %d  cameras %d", stats.render.draw_calls,
              stats.render.objects_drawn, stats.render.instances, stats.render.cameras);
  ImGui::End();
}

}  // namespace fm
