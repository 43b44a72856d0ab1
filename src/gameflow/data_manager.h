#pragma once
#include <string>
#include <vector>

#include "gameflow/save_slots.h"
#include "gameflow/saved_world.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class AntColony;
class Loader;
struct MarkerTemplates;
class Nest_Info;
class Player_Brain;
class Text;

// The save writer and reader of the game scene (on the object "Saver"),
// and the holder of the sandbox flag that the nest view and the sandbox
// creator read. A save goes to the chosen slot's file and, for older
// builds, to the one stored copy under "playerData"; a game is always
// restored from the chosen slot's file, never from that copy. While a
// world runs it is kept safe by itself: when the scene is left (unless the
// player chose to leave it unsaved), when the window loses the focus and
// every `autosave_minutes`.
class Data_Manager : public Component {
 public:
  static constexpr const char* key_data = "playerData";

  Ref<Player_Brain> player;
  Ref<AntColony> colony;
  Ref<Nest_Info> nest;
  Ref<Loader> generator;
  std::string save_game_name = "savegame";
  std::string save_game_path;
  int is_sandbox_mode = 0;  // 0 normal game, other values sandbox
  // Minutes between saves of a running world; 0 saves only on leaving.
  // The preferences key "autosave_minutes" overrides it.
  float autosave_minutes = 5.0f;
  Ref<Text> notice;  // where the player reads that a save failed

  void on_create() override;

  // The in-game save dialog: writes the world to the slot and the stored
  // copy. False when the slot could not be written (the player is told; the
  // previous save stays whole).
  bool save_game();
  // The same lines to the same file, without the stored copy.
  bool save_game_backup();
  // Writes the world to a slot given by its file name (--save-as).
  bool save_to_slot(const std::string& file);
  // The Loader's start-up: restores the slot that the menu chose.
  bool load_saved_game();
  // Restores the world from the save at a full path in the data folder.
  bool load_saved_game_backup(const std::string& save_game_pth);
  // The scene index in the save's header; 1 when the file has no first line.
  int read_ant_species(const std::string& save_game_pth);
  // Logs the slot files of the data folder.
  void check_saves();

  // The world as it stands, as save lines.
  SavedWorld collect_world() const;
  // The world generator calls it once the world stands (new or restored);
  // nothing is saved before, so an early exit never overwrites a slot.
  void mark_world_ready() { world_ready_ = true; }
  bool is_world_ready() const { return world_ready_; }
  // Why the last save or load failed, for the player; empty after success.
  const std::string& last_problem() const { return last_problem_; }
  // Every cave a save names must exist before anything is built: the
  // first that does not, as "line 4: ...", or nothing.
  std::string missing_cave(const SavedWorld& world) const;
  // The save dialog's "不保存": leaving the scene then keeps the slot as it is.
  void leave_without_saving();
  // Seconds this world has been played, across its saves.
  double game_seconds() const;

 private:
  void find_neighbours();
  SaveSlots slots() const;
  bool write_slot(const std::string& file, bool with_stored_copy);
  bool restore(const SavedWorld& world);
  void add_caves(std::vector<SavedObject>& out) const;
  void delete_scene_cave(const std::string& name);
  MarkerTemplates marker_templates() const;
  void tell(const std::string& message);
  void autosave(const char* why);
  Routine autosave_every();

  bool world_ready_ = false;
  bool restore_failed_ = false;
  bool keep_slot_ = false;
  std::vector<std::string> scene_caves_;  // the scene's own caves, by name, as it was loaded
  double played_before_ = 0.0;            // the world's clock when its save was read
  double scene_started_at_ = 0.0;         // the engine's clock when that clock was set
  double last_written_at_ = -1.0;         // the engine's clock at the last save
  std::string last_problem_;
};

}  // namespace fm
