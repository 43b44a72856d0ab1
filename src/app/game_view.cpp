#include "app/game_view.h"

#include <SDL.h>

#include <chrono>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/icon_picture.h"
#include "platform/ui/ui_scale.h"
#include "platform/window/screen.h"

namespace fm {

namespace {
// Window managers scale it to what they show: a title bar, a task switcher.
constexpr int icon_size = 64;

double milliseconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

GameView::GameView(Engine& engine, const WindowSettings& settings) : engine_(engine), lifecycle_(engine) {
  lifecycle_.set_pause_on_focus_loss(settings.visible);
  window_ = std::make_unique<Window>(settings);
  window_->set_icon(icon_pixels(icon_triangles(icon_size), icon_size), icon_size);
  log_info("window: ", window_->describe_context());
  renderer_ = std::make_unique<Renderer>();
  ui_ = std::make_unique<UiRenderer>(engine_.content());
  engine_.scene().system<Screen>().set_size(window_->drawable_size());
  UiScale::choose_platform_default(window_->drawable_size());
  engine_.set_render_hook([this] { draw(); });
}

GameView::~GameView() {
  // The engine outlives this view and the hook holds its address, so the hook is cleared first.
  // The renderers then go while the window and its context still exist.
  engine_.set_render_hook(nullptr);
  ui_.reset();
  renderer_.reset();
}

void GameView::run_undrawn(double seconds, const std::function<void()>& before_each_frame) {
  engine_.set_render_hook(nullptr);
  engine_.run_for(seconds, before_each_frame);
  engine_.set_render_hook([this] { draw(); });
}

void GameView::run_undrawn(const std::function<bool()>& go_on, const std::function<void()>& before_each_frame) {
  engine_.set_render_hook(nullptr);
  while (!engine_.quit_requested() && go_on()) {
    before_each_frame();
    engine_.frame();
    lifecycle_.after_frame();
  }
  engine_.set_render_hook([this] { draw(); });
}

bool GameView::pump_events() {
  Input& input = engine_.scene().system<Input>();
  glm::ivec2 points;
  SDL_GetWindowSize(window_->handle(), &points.x, &points.y);
  input.set_screen(glm::vec2(points), glm::vec2(window_->drawable_size()));
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    input.handle_event(event);
    if (event.type == SDL_QUIT) closed_ = true;
    lifecycle_.handle(event);
    if (event.type == SDL_KEYDOWN && !event.key.repeat) {
      if (event.key.keysym.scancode == SDL_SCANCODE_F11 ||
          (event.key.keysym.scancode == SDL_SCANCODE_RETURN && (event.key.keysym.mod & KMOD_ALT))) {
        window_->toggle_fullscreen();
      }
      if (event.key.keysym.scancode == SDL_SCANCODE_F3) stats_shown_ = !stats_shown_;
    }
  }
  follow_text_field(input, points);
  return !closed_;
}

void GameView::follow_text_field(const Input& input, glm::ivec2 points) {
  // On a phone this shows or hides the on-screen keyboard.
  const bool wanted = input.text_field_wanted();
  // SDL is called only when the wanted state differs from the current one.
  if (wanted == (SDL_IsTextInputActive() == SDL_TRUE)) return;
  if (!wanted) {
    SDL_StopTextInput();
    return;
  }
  // The field's place in window points from the top-left, for the input
  // method's window.
  const glm::vec2 pixels = glm::max(glm::vec2(window_->drawable_size()), glm::vec2(1.0f));
  // The lower bound of one pixel avoids dividing by zero when the drawable area is empty.
  const glm::vec2 per_pixel = glm::vec2(points) / pixels;
  const glm::vec2 min = input.text_field_min() * per_pixel;
  const glm::vec2 max = input.text_field_max() * per_pixel;
  // SDL counts y from the top, the field from the bottom. With 720 points over 1440 pixels, a
  // field from y 100 to 180 becomes 50 to 90 points, so the rectangle starts at 720 - 90 = 630 and
  // is 40 high.
  SDL_Rect rect{static_cast<int>(min.x), static_cast<int>(static_cast<float>(points.y) - max.y),
                static_cast<int>(max.x - min.x), static_cast<int>(max.y - min.y)};
  SDL_SetTextInputRect(&rect);
  SDL_StartTextInput();
}

void GameView::frame() {
  const auto start = std::chrono::steady_clock::now();
  drawing_ms_ = 0.0;
  engine_.scene().system<Screen>().set_size(window_->drawable_size());
  engine_.frame();
  lifecycle_.after_frame();
  const double engine_ms = milliseconds_since(start);
  const auto presenting = std::chrono::steady_clock::now();
  renderer_->present(window_->drawable_size());
  window_->swap();
  stats_.presentation_ms = milliseconds_since(presenting);
  stats_.frame_ms = milliseconds_since(start);
  stats_.drawing_ms = drawing_ms_;
  stats_.simulation_ms = engine_ms - drawing_ms_;
  shown_stats_ = stats_;
}

void GameView::draw() {
  const auto start = std::chrono::steady_clock::now();
  const glm::ivec2 size = engine_.scene().system<Screen>().size();
  stats_.render = renderer_->render(engine_.scene(), size);
  stats_.render.draw_calls +=
      ui_->draw(engine_.scene(), size, engine_.clock().frame_time(), stats_shown_ ? &shown_stats_ : nullptr);
  drawing_ms_ += milliseconds_since(start);
}

bool GameView::save_screenshot(const std::filesystem::path& file, std::string& error) const {
  return renderer_->save_png(file, error);
}

}  // namespace fm
