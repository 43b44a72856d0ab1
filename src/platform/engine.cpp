#include "platform/engine.h"

#include <SDL.h>

#include "platform/content_error.h"
#include "platform/content_loader.h"
#include "platform/graphics/quality_levels.h"
#include "platform/log.h"

namespace fm {

namespace {
Engine* running_engine = nullptr;

std::filesystem::path find_content_dir() {
  if (char* base = SDL_GetBasePath()) {
    std::filesystem::path beside = std::filesystem::path(base) / "content";
    SDL_free(base);
    std::error_code error;
    if (std::filesystem::is_directory(beside, error)) return beside;
  }
  return FM_SOURCE_CONTENT_DIR;
}

std::filesystem::path pick_data_dir(const std::filesystem::path& asked) {
  if (!asked.empty()) return asked;
  if (auto root = DataFolder::default_root()) return *root;
  log_warning("no per-user preference folder; using the working folder for saves and settings");
  return std::filesystem::current_path();
}
}  // namespace

Engine::Engine(EngineSettings settings)
    : settings_(std::move(settings)),
      content_dir_(settings_.content_dir.empty() ? find_content_dir() : settings_.content_dir),
      data_(pick_data_dir(settings_.data_dir)) {
  if (settings_.manual_clock) {
    clock_.set_manual(settings_.frame_time);
  } else {
    clock_.set_real_time();
  }
  if (settings_.log_to_file) Log::instance().set_file(data_.path_of("formicarium.log"));
  preferences_ = std::make_unique<Preferences>(data_);
  templates_ = std::make_unique<TemplateLibrary>(content_dir_ / "templates");
  scene_ = std::make_unique<Scene>(clock_);
  scene_->set_engine(this);
  scene_->random().reseed(settings_.seed);
  read_build_list();
  previous_ = running_engine;
  running_engine = this;
}

Engine::~Engine() {
  // The scene goes before the templates its objects may refer to.
  scene_.reset();
  templates_.reset();
  if (running_engine == this) running_engine = previous_;
  if (settings_.log_to_file) Log::instance().close_file();
}

Engine* Engine::current() { return running_engine; }

void Engine::set_quality_level(int level) { quality_level_ = QualityLevels::clamp(level); }

Scene& current_scene() { return Engine::current()->scene(); }

void Engine::read_build_list() {
  const std::filesystem::path file = content_dir_ / "scenes" / "build_list.json";
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return;  // a fixture without scenes
  const nlohmann::json list = ContentLoader::parse(ContentLoader::read_file(file), file.string());
  if (!list.is_array()) throw ContentError(file.string() + ": /: expected an array of scene names");
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i].is_string() || !DataFolder::is_valid_name(list[i].get<std::string>())) {
      throw ContentError(file.string() + ": /" + std::to_string(i) + ": expected a scene name");
    }
    build_list_.push_back(list[i].get<std::string>());
  }
}

void Engine::load_scene(int build_index) {
  if (build_index < 0 || build_index >= build_list_size()) {
    log_error("load_scene: there is no scene ", build_index, " (the build list has ", build_list_size(), ")");
    return;
  }
  pending_scene_ = build_index;
}

void Engine::load_scene_now(int build_index) {
  if (build_index < 0 || build_index >= build_list_size()) {
    throw ContentError("scene " + std::to_string(build_index) + " is not in the build list (" +
                       std::to_string(build_list_size()) + " scenes)");
  }
  scene_->clear_for_scene_change();
  const std::filesystem::path file = content_dir_ / "scenes" / (build_list_[static_cast<size_t>(build_index)] + ".json");
  ContentLoader::load_scene_file(*scene_, *templates_, file);
  scene_index_ = build_index;
  log_info("scene ", build_index, " '", build_list_[static_cast<size_t>(build_index)], "' loaded");
}

void Engine::apply_scene_change() {
  if (pending_scene_ < 0) return;
  const int index = std::exchange(pending_scene_, -1);
  load_scene_now(index);
}

void Engine::frame() {
  clock_.set_time_scale(game_speed_.time_scale());
  clock_.begin_frame();
  // New components meet their neighbours before anything ticks.
  scene_->run_creation_hooks();
  // Physics catches up with game time in fixed steps, contacts after each.
  while (clock_.take_fixed_step()) {
    scene_->run_fixed_ticks();
    scene_->step_systems_fixed(clock_.fixed_delta_time());
  }
  clock_.end_fixed_steps();
  // Interface events and touch controls, then per-frame behaviour, then
  // whatever moves with the frame (agents).
  scene_->step_systems_before_ticks(clock_.frame_time());
  scene_->run_ticks();
  scene_->step_systems_frame(clock_.frame_time());
  // Timed routines whose wait is over.
  scene_->resume_routines();
  // Cameras follow what moved.
  scene_->run_late_ticks();
  if (render_) render_();
  // Destroyed objects go; a requested scene is loaded.
  scene_->end_frame();
  apply_scene_change();
}

void Engine::run_frames(int count) {
  for (int i = 0; i < count && !quit_requested_; ++i) frame();
}

void Engine::run_for(double seconds) {
  const double end = clock_.time_precise() + seconds;
  // A small margin so float frame times do not leave one frame short.
  // A paused game would never get there.
  while (!quit_requested_ && !game_speed_.paused() && clock_.time_precise() + 1e-6 < end) frame();
}

bool Engine::open_url(std::string_view url) {
  if (!url.starts_with("http://") && !url.starts_with("https://")) {
    log_warning("open_url: refused '", url, "': only http and https addresses are opened");
    return false;
  }
  const std::string address(url);
  if (SDL_OpenURL(address.c_str()) != 0) {
    log_warning("open_url: ", SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace fm
