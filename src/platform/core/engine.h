#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/content_files.h"
#include "platform/content/template_library.h"
#include "platform/core/app_events.h"
#include "platform/core/clock.h"
#include "platform/core/game_speed.h"
#include "platform/core/scene.h"
#include "platform/locale/language.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/folder_lock.h"
#include "platform/storage/preferences.h"
#include "platform/storage/user_folders.h"

namespace fm {

// What an engine is made from; tests and the command line fill it in.
struct EngineSettings {
  // The content to read: `content` when set (Android's assets, tests),
  // else the folder `content_dir`, else the folder find_content_folder()
  // finds beside the program.
  std::shared_ptr<const ContentFiles> content;
  std::filesystem::path content_dir;
  // Every file of the player's in this folder (--data-dir, tests); empty:
  // the player's own folders (UserFolders::of_player), where the files of
  // an older version's single folder are moved at the first start.
  std::filesystem::path data_dir;
  uint64_t seed = 1;
  // Manual frames of fixed length (tests, --headless); otherwise wall time.
  bool manual_clock = true;
  float frame_time = 1.0f / 60.0f;
  bool log_to_file = true;  // "formicarium.log" in the state folder
  // One game at a time on the data folder (FolderLock); a second engine
  // on a held folder throws DataFolderInUse.
  bool lock_data_folder = true;
  // The interface's language for this run ("zh", "en"; --lang); empty: the
  // one the player chose in the settings, else the system's.
  std::string language;
};

// Owns the world and everything beside it, and runs it frame by frame in
// the order the whole game relies on. Game code reaches it through its
// scene (`scene().engine()`).
class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  Clock& clock() { return clock_; }
  // The player's game speed and pauses; applied to the clock every frame.
  GameSpeed& game_speed() { return game_speed_; }
  Scene& scene() { return *scene_; }
  Random& random() { return scene_->random(); }
  // The save slots' folder.
  const DataFolder& data() const { return data_; }
  const UserFolders& folders() const { return folders_; }
  Preferences& preferences() { return *preferences_; }
  TemplateLibrary& templates() { return *templates_; }
  const ContentFiles& content() const { return *content_; }
  // What every text on screen goes through.
  const Language& language() const { return language_; }
  // The player's choice in the settings: used at once and kept in the
  // preferences for the next start. False for a language the game lacks.
  bool choose_language(std::string_view code);
  static constexpr std::string_view language_key = "language";

  // --- scenes by build index (0 start, 1 menu, 2 game) -------------------
  int build_list_size() const { return static_cast<int>(build_list_.size()); }
  int scene_index() const { return scene_index_; }
  static constexpr int menu_scene = 1;
  // What the player reads over the menu when a scene could not be loaded.
  static constexpr const char* load_failure_message =
      "The scene could not be loaded; its reason is in formicarium.log.";

  // Takes effect at the end of the frame; objects marked to survive stay.
  // Should the scene not load, the menu comes back with a message for
  // the player and the reason in the log.
  void load_scene(int build_index);
  // Loads at once, for start-up and tests. Throws ContentError.
  void load_scene_now(int build_index);

  // --- the frame -----------------------------------------------------------
  void frame();
  void run_frames(int count);
  // Frames until `seconds` of game time have passed or quit was asked;
  // `before_each_frame` (a replayed script, say) runs ahead of every one.
  void run_for(double seconds, const std::function<void()>& before_each_frame = {});
  // Drawing, called once per frame after the late ticks.
  void set_render_hook(std::function<void()> render) { render_ = std::move(render); }

  // Tells the scene's listeners (autosave) that the game may be gone soon.
  // Scene loads post `leaving_scene` themselves.
  void post(AppEvent event);
  // --- the project's quality level (an index into QualityLevels) ---------
  int quality_level() const { return quality_level_; }
  // Out-of-range levels are taken as the nearest one. While a level is
  // held, other levels are refused (false).
  bool set_quality_level(int level);
  // A level asked for on the command line: the graphics settings' stored
  // preset does not change it in this run.
  void hold_quality_level(int level);

  void quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }
  // Opens an http or https address in the system browser; others are refused.
  bool open_url(std::string_view url);

 private:
  void read_build_list();
  void apply_scene_change();
  // One simulated frame: creation hooks, physics steps, ticks, routines.
  void simulate_frame();
  void show_load_failure();
  void pick_language();
  void move_old_shared_folder_in();

  EngineSettings settings_;
  std::shared_ptr<const ContentFiles> content_;
  UserFolders folders_;
  DataFolder config_;
  DataFolder data_;
  std::unique_ptr<FolderLock> lock_;  // released last, after every write
  Clock clock_;
  GameSpeed game_speed_;
  std::unique_ptr<Preferences> preferences_;
  Language language_;
  std::unique_ptr<TemplateLibrary> templates_;
  std::unique_ptr<Scene> scene_;
  std::vector<std::string> build_list_;                // scene names by build index
  std::vector<std::vector<std::string>> scene_parts_;  // the files of each scene, in loading order
  std::function<void()> render_;
  int scene_index_ = -1;
  int pending_scene_ = -1;
  int quality_level_ = 0;
  bool quality_level_held_ = false;
  bool quit_requested_ = false;
};

}  // namespace fm
