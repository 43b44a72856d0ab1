#include "platform/core/engine.h"

#include <SDL.h>

#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"
#include "platform/content/content_location.h"
#include "platform/content/folder_content.h"
#include "platform/core/app_events.h"
#include "platform/core/log.h"
#include "platform/graphics/quality_levels.h"
#include "platform/input/input.h"
#include "platform/input/key_bindings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace fm {

namespace {
std::shared_ptr<const ContentFiles> pick_content(const EngineSettings& settings) {
  if (settings.content) return settings.content;
  // A folder given by a caller may be a test's fixture without scenes.
  if (!settings.content_dir.empty()) return std::make_shared<FolderContent>(settings.content_dir);
  return open_game_content();
}

UserFolders pick_folders(const std::filesystem::path& asked) {
  if (!asked.empty()) return UserFolders::all_in(asked);
  if (auto folders = UserFolders::of_player()) return *folders;
  log_warning("no per-user folder; using the working folder for saves, settings and the log");
  return UserFolders::all_in(std::filesystem::current_path());
}
}  // namespace

Engine::Engine(EngineSettings settings)
    : settings_(std::move(settings)),
      content_(pick_content(settings_)),
      folders_(pick_folders(settings_.data_dir)),
      config_(folders_.config),
      data_(folders_.data) {
  if (settings_.manual_clock) {
    clock_.set_manual(settings_.frame_time);
  } else {
    clock_.set_real_time();
  }
  // Before the log file: a second game must not move the first one's log aside.
  if (settings_.lock_data_folder) {
    lock_ = std::make_unique<FolderLock>(data_.root());
    data_.clear_stale_temporaries();
    if (config_.root() != data_.root()) config_.clear_stale_temporaries();
  }
  move_old_shared_folder_in();
  preferences_ = std::make_unique<Preferences>(config_);
  pick_language();
  templates_ = std::make_unique<TemplateLibrary>(content_.get(), "templates");
  scene_ = std::make_unique<Scene>(clock_);
  scene_->set_engine(this);
  KeyBindings(*preferences_).apply_movement(scene_->system<Input>());
  scene_->random().reseed(settings_.seed);
  read_build_list();
}

Engine::~Engine() {
  // The scene goes before the templates its objects may refer to.
  scene_.reset();
  templates_.reset();
  if (settings_.log_to_file) Log::instance().close_file();
}

// Before the log opens, so that the old log arrives as the previous run's;
// what happened is logged once the log is open.
void Engine::move_old_shared_folder_in() {
  const auto old_folder = settings_.data_dir.empty() ? UserFolders::shared_folder_of_old() : std::nullopt;
  const FolderMove move = old_folder ? move_old_shared_folder(*old_folder, folders_) : FolderMove{};
  if (settings_.log_to_file) {
    std::error_code ec;
    std::filesystem::create_directories(folders_.state, ec);
    Log::instance().set_file(folders_.state / "formicarium.log");
  }
  if (move.moved > 0) {
    log_info("moved ", move.moved, " files from ", old_folder->string(), " to ", folders_.config.string(), ", ",
             folders_.data.string(), " and ", folders_.state.string());
  }
  for (const std::string& problem : move.problems) log_warning(problem);
}

void Engine::pick_language() {
  if (!settings_.language.empty() && language_.set(settings_.language, *content_)) return;
  if (language_.set(preferences_->get_string(language_key), *content_)) return;
  language_.set(Language::of_system(), *content_);
}

bool Engine::choose_language(std::string_view code) {
  if (!language_.set(code, *content_)) return false;
  preferences_->set_string(language_key, code);
  preferences_->commit();
  return true;
}

bool Engine::set_quality_level(int level) {
  if (quality_level_held_ && QualityLevels::clamp(level) != quality_level_) return false;
  quality_level_ = QualityLevels::clamp(level);
  return true;
}

void Engine::hold_quality_level(int level) {
  quality_level_ = QualityLevels::clamp(level);
  quality_level_held_ = true;
}

void Engine::read_build_list() {
  const std::string name = content_marker;
  const auto text = content_->read(name);
  if (!text) return;  // a fixture without scenes
  const std::string file = content_->describe(name);
  const nlohmann::json list = ContentLoader::parse(*text, file);
  if (!list.is_array()) throw ContentError(file + ": /: expected an array of scene names");
  // An entry is a scene name, or a list of names whose files make one scene
  // together, loaded in order (later files may refer to earlier objects).
  for (size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json parts = list[i].is_array() ? list[i] : nlohmann::json::array({list[i]});
    std::vector<std::string> names;
    for (const nlohmann::json& part : parts) {
      if (!part.is_string() || !DataFolder::is_valid_name(part.get<std::string>())) break;
      names.push_back(part.get<std::string>());
    }
    if (names.empty() || names.size() != parts.size()) {
      throw ContentError(file + ": /" + std::to_string(i) + ": expected a scene name or a list of them");
    }
    build_list_.push_back(names.front());
    scene_parts_.push_back(std::move(names));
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
  post(AppEvent::leaving_scene);
  scene_->clear_for_scene_change();
  for (const std::string& part : scene_parts_[static_cast<size_t>(build_index)]) {
    const std::string name = "scenes/" + part + ".json";
    ContentLoader::load_scene_text(*scene_, *templates_, content_->read_required(name), content_->describe(name));
  }
  scene_index_ = build_index;
  log_info("scene ", build_index, " '", build_list_[static_cast<size_t>(build_index)], "' loaded");
}

void Engine::apply_scene_change() {
  if (pending_scene_ < 0) return;
  const int index = std::exchange(pending_scene_, -1);
  try {
    load_scene_now(index);
  } catch (const ContentError& error) {
    // The menu is the way on from every scene; without it there is
    // nothing left to show, and the run ends with the reason.
    if (index == menu_scene || menu_scene >= build_list_size()) throw;
    log_error("scene ", index, " cannot be loaded, back to the menu: ", error.what());
    load_scene_now(menu_scene);
    show_load_failure();
  }
}

void Engine::show_load_failure() {
  Object& notice = scene_->create("Scene load failure");
  Canvas& canvas = notice.add_component<Canvas>();
  canvas.sort_order = 1000;  // over the menu
  Object& line = scene_->create("Message", &notice);
  line.set_local_position({0.0f, -40.0f, 0.0f});
  Text& text = line.add_component<Text>();
  text.anchor = {0.5f, 1.0f};
  text.size = {1100.0f, 60.0f};
  text.font_size = 26.0f;
  text.color = {1.0f, 0.45f, 0.35f, 1.0f};
  text.text = load_failure_message;
}

void Engine::frame() {
  clock_.set_time_scale(game_speed_.time_scale());
  clock_.begin_frame(game_speed_.sub_frames());
  while (clock_.begin_sub_frame()) {
    simulate_frame();
    if (clock_.last_sub_frame()) break;
    // Between simulated frames destroyed objects go, as at the end of any
    // frame; a scene asked for ends the drawn frame early.
    scene_->end_frame();
    if (pending_scene_ >= 0) clock_.skip_sub_frames();
  }
  // What is only seen runs once per drawn frame: cameras follow what moved.
  scene_->run_late_ticks();
  if (render_) render_();
  // Destroyed objects go; a requested scene is loaded.
  scene_->end_frame();
  apply_scene_change();
}

void Engine::simulate_frame() {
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
}

void Engine::run_frames(int count) {
  for (int i = 0; i < count && !quit_requested_; ++i) frame();
}

void Engine::run_for(double seconds, const std::function<void()>& before_each_frame) {
  const double end = clock_.time_precise() + seconds;
  // A small margin so float frame times do not leave one frame short.
  // A paused game would never get there.
  while (!quit_requested_ && !game_speed_.paused() && clock_.time_precise() + 1e-6 < end) {
    if (before_each_frame) before_each_frame();
    frame();
  }
}

void Engine::post(AppEvent event) {
  if (AppEvents* events = scene_->find_system<AppEvents>()) events->post(event);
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
