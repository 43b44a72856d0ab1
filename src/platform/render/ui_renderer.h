#pragma once
#include <glm/vec2.hpp>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/render/font_finder.h"

struct ImGuiContext;
struct ImFont;
struct ImDrawList;
struct ImVec2;

namespace fm {

class ContentFiles;
class Scene;
class Text;
class Widget;
struct FrameStats;

// Draws the interface widgets and the statistics overlay with Dear ImGui,
// over the picture the renderer left bound. Owns the ImGui context and the
// font, whose glyphs are those of every text in the content plus any the
// game shows later. Needs a current OpenGL context.
class UiRenderer {
 public:
  // Throws std::runtime_error when no font with Chinese glyphs is found,
  // in the content or on the system.
  explicit UiRenderer(const ContentFiles& content);
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;
  ~UiRenderer();

  // `stats` null: no overlay. Returns the draw calls it made.
  int draw(Scene& scene, glm::ivec2 screen, float frame_time, const FrameStats* stats);
  // Characters the font was built with.
  size_t glyph_count() const { return characters_.size(); }
  bool has_glyph(char32_t c) const { return characters_.count(c) != 0; }
  // The share of its size `text` is drawn at: 1 as the content asks, less
  // where its rectangle is too small for it.
  float text_fit(const Text& text);
  // The pixels its letters take as drawn.
  glm::vec2 text_extent(const Text& text);

 private:
  void add_text(const std::string& utf8);
  void build_font();
  void rebuild_font();
  // The size (pixels) `text` is drawn at.
  float drawn_pixels(const Text& text);
  void draw_widget(ImDrawList& list, const Widget& widget, glm::ivec2 screen);
  void draw_stats(const FrameStats& stats);
  void draw_focus(ImDrawList& list, const Widget* focus, glm::ivec2 screen);
  // The size (pixels) to draw `text` at in a rectangle of `room` pixels.
  float fitted_text_pixels(const std::string& text, float pixels, ImVec2 room) const;

  ImGuiContext* context_ = nullptr;
  ImFont* font_ = nullptr;
  FontFile font_file_;
  std::set<char32_t> characters_;
  std::vector<unsigned short> ranges_;  // kept alive while the atlas refers to it
  bool font_stale_ = false;
  std::shared_ptr<UiRenderer*> self_ = std::make_shared<UiRenderer*>(this);
  bool backend_ready_ = false;
};

}  // namespace fm
