#pragma once
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Button;
class Data_Manager;
class Dropdown;
class Game_Info;
class Scene_Manager;
class Text;
class TextInput;
class Toggle;

// The main menu: the slot list, the new-game form, deleting a slot after a
// confirmation, and the dialog that names a save which cannot be read and
// offers its backup. Buttons of the menu scene call its operations.
class UI_Controller : public Component {
 public:
  Ref<Data_Manager> data;
  Ref<Scene_Manager> scene_manager;
  Ref<Object> save_games_panel;
  Ref<Object> new_game_panel;
  Ref<Object> start_panel;
  Ref<Object> stettings_panel;
  Ref<Object> load_panel;
  Ref<Object> saves_content;  // child 0 is the slot button template
  Ref<Object> about_panel;
  Ref<Object> saves_btn;
  Ref<Game_Info> info;
  Ref<Button> start_game;
  Ref<Text> txt_save_name;
  Ref<TextInput> new_game_input;
  glm::vec4 btn_color{1.0f};
  std::vector<std::string> saves;  // slot file names, in listing order
  Ref<Text> txt_selected_game;
  Ref<Object> info_box;
  int current_mode = 0;
  int cuurent_size = 0;
  // Beyond the slot list: the reason shown in the info box, the delete
  // confirmation, and the dialog for a save that cannot be read.
  Ref<Text> txt_info;
  Ref<Object> delete_panel;
  Ref<Text> txt_delete;
  Ref<Object> problem_panel;
  Ref<Text> txt_problem;
  Ref<Object> restore_button;
  Ref<Dropdown> mode_list;  // their choices reach changeMode and changeMode2
  Ref<Dropdown> size_list;
  float slot_spacing = 70.0f;  // reference units between slot buttons
  // The world option: nest workers feed the queen, so that she keeps laying.
  Ref<Toggle> queen_fed_toggle;
  bool current_queen_fed = false;

  void on_create() override;
  void check_saves();
  void set_save_path(int i);
  void start_saved_game();
  void new_game_path();
  void ask_delete();
  void delete_selected_save_game();
  void cancel_delete();
  void restore_backup();
  void close_problem();
  void changeMode(int index);
  void changeMode2(int index);
  void change_queen_fed(bool on);
  void show_new_game();
  void show_game_save_panel();
  void show_start_panel();
  void show_settings_panel();
  void show_about_panel();
  void Quit();
  void check_string(std::string name);

  // Whether the chosen slot reads whole; if not, the dialog names it.
  bool check_chosen_save();
  void show_problem(const std::string& message, bool offer_backup);

 private:
  std::string chosen_file() const;
  void show_info(const std::string& message);
};

}  // namespace fm
