#include "gameflow/ui_controller.h"

#include "gameflow/data_manager.h"
#include "gameflow/game_info.h"
#include "gameflow/save_slots.h"
#include "gameflow/scene_manager.h"
#include "gameflow/select_save.h"
#include "gameflow/slot_name.h"
#include "platform/content/type_builder.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "platform/ui/text_input.h"
#include "platform/ui/toggle.h"

namespace fm {

FM_COMPONENT(UI_Controller) {
  type.field("data", &UI_Controller::data)
      .field("scene_manager", &UI_Controller::scene_manager)
      .field("save_games_panel", &UI_Controller::save_games_panel)
      .field("new_game_panel", &UI_Controller::new_game_panel)
      .field("start_panel", &UI_Controller::start_panel)
      .field("stettings_panel", &UI_Controller::stettings_panel)
      .field("load_panel", &UI_Controller::load_panel)
      .field("saves_content", &UI_Controller::saves_content)
      .field("about_panel", &UI_Controller::about_panel)
      .field("saves_btn", &UI_Controller::saves_btn)
      .field("info", &UI_Controller::info)
      .field("start_game", &UI_Controller::start_game)
      .field("txt_save_name", &UI_Controller::txt_save_name)
      .field("new_game_input", &UI_Controller::new_game_input)
      .field("txt_selected_game", &UI_Controller::txt_selected_game)
      .field("info_box", &UI_Controller::info_box)
      .field("txt_info", &UI_Controller::txt_info)
      .field("delete_panel", &UI_Controller::delete_panel)
      .field("txt_delete", &UI_Controller::txt_delete)
      .field("problem_panel", &UI_Controller::problem_panel)
      .field("txt_problem", &UI_Controller::txt_problem)
      .field("restore_button", &UI_Controller::restore_button)
      .field("mode_list", &UI_Controller::mode_list)
      .field("size_list", &UI_Controller::size_list)
      .field("slot_spacing", &UI_Controller::slot_spacing)
      .field("queen_fed_toggle", &UI_Controller::queen_fed_toggle)
      .operation("check_saves", &UI_Controller::check_saves)
      .operation("set_save_path", &UI_Controller::set_save_path)
      .operation("start_saved_game", &UI_Controller::start_saved_game)
      .operation("new_game_path", &UI_Controller::new_game_path)
      .operation("ask_delete", &UI_Controller::ask_delete)
      .operation("delete_selected_save_game", &UI_Controller::delete_selected_save_game)
      .operation("cancel_delete", &UI_Controller::cancel_delete)
      .operation("restore_backup", &UI_Controller::restore_backup)
      .operation("close_problem", &UI_Controller::close_problem)
      .operation("changeMode", &UI_Controller::changeMode)
      .operation("changeMode2", &UI_Controller::changeMode2)
      .operation("change_queen_fed", &UI_Controller::change_queen_fed)
      .operation("show_new_game", &UI_Controller::show_new_game)
      .operation("show_game_save_panel", &UI_Controller::show_game_save_panel)
      .operation("show_start_panel", &UI_Controller::show_start_panel)
      .operation("show_settings_panel", &UI_Controller::show_settings_panel)
      .operation("show_about_panel", &UI_Controller::show_about_panel)
      .operation("Quit", &UI_Controller::Quit);
}

namespace {
// An unset reference is skipped, so a menu without some of the panels still works.
void set_shown(const Ref<Object>& object, bool shown) {
  if (Object* o = object.get()) o->set_active(shown);
}
// SaveSlots holds only a reference to the engine's data folder, so one is made whenever it is
// needed. The scene must have an engine, because the pointer is used unchecked.
SaveSlots slots_of(Scene& scene) { return SaveSlots(scene.engine()->data()); }
}  // namespace

void UI_Controller::on_create() {
  if (!saves_btn && saves_content && saves_content->child(0)) saves_btn = saves_content->child(0);
  if (Image* image = saves_btn ? saves_btn->get_component<Image>() : nullptr) btn_color = image->color;
  if (Button* button = start_game.get()) button->interactable = false;
  if (Dropdown* list = mode_list.get()) list->add_change_handler([this](int index) { changeMode(index); });
  if (Dropdown* list = size_list.get()) list->add_change_handler([this](int index) { changeMode2(index); });
  if (Toggle* toggle = queen_fed_toggle.get()) {
    current_queen_fed = toggle->is_on;
    toggle->add_change_handler([this](bool on) { change_queen_fed(on); });
  }
  check_saves();
  set_shown(stettings_panel, false);
  set_shown(info_box, false);
  set_shown(about_panel, false);
  set_shown(delete_panel, false);
  set_shown(problem_panel, false);
  // A game that could not read its save came back here to say so. The
  // menu's start-up may hand the record over only after this ran.
  if (!info) {
    if (Object* record = scene().find("Game_Info", true)) info = record->get_component<Game_Info>();
  }
  if (Game_Info* record = info.get(); record && !record->notice.empty()) {
    show_problem(record->notice, !record->save_path.empty());
    record->notice.clear();
  }
}

void UI_Controller::check_saves() {
  if (!scene().engine() || !saves_content) return;
  set_shown(saves_btn, true);
  saves.clear();
  Object& content = *saves_content;
  for (size_t k = content.child_count(); k-- > 1;) destroy(*content.child(k));
  if (ScrollView* view = content.get_component<ScrollView>()) view->offset = 0.0f;  // a new list starts at its top
  saves = slots_of(scene()).list();
  if (saves.empty()) {
    show_new_game();
  } else {
    const SaveSlots slots = slots_of(scene());
    for (size_t i = 0; i < saves.size(); ++i) {
      Object& copy = scene().instantiate(*saves_btn, &content);
      if (auto* select = copy.get_component<Select_Save>()) {
        select->ui = this;
        select->i = static_cast<int>(i);
      }
      copy.set_local_scale(glm::vec3(1.0f));
      copy.set_local_position(saves_btn->local_position() -
                              glm::vec3(0.0f, slot_spacing * static_cast<float>(i), 0.0f));
      if (Object* label = copy.child(0)) {
        if (Text* text = label->get_component<Text>()) {
          text->text = slot_display_name(saves[i]) + "   " + slots.modified_text(saves[i]);
        }
      }
    }
    set_shown(save_games_panel, true);
    set_shown(new_game_panel, false);
  }
  set_shown(saves_btn, false);
}

// Makes slot `i` the chosen one in the record, the texts and the button colours. An index outside
// the current list changes nothing.
void UI_Controller::set_save_path(int i) {
  if (i < 0 || static_cast<size_t>(i) >= saves.size() || !info) return;
  const std::string& file = saves[static_cast<size_t>(i)];
  info->save_path = slots_of(scene()).path_of(file);
  if (Button* button = start_game.get()) button->interactable = true;
  if (Text* text = txt_save_name.get()) text->text = slot_display_name(file);
  if (Text* text = txt_selected_game.get()) text->text = "开始 " + slot_display_name(file);
  // With the flag off, load_new_scene() goes the way of a saved game and skips the species canvas.
  info->new_game = false;
  info->queen_fed = false;  // a saved world keeps its own options
  if (!saves_content) return;
  for (size_t k = 1; k < saves_content->child_count(); ++k) {
    if (Image* image = saves_content->child(k)->get_component<Image>()) {
      // The template takes child 0, so slot 2 is child 3. The other buttons get their old colour
      // back, which also clears the previous choice.
      image->color = k == static_cast<size_t>(i) + 1 ? glm::vec4(0, 1, 0, 1) : btn_color;
    }
  }
  log_info(saves_content->child_count(), " ", i);
}

// Starts a new game under the typed name. A missing input field counts as an empty name and ends
// in the info box like any other bad name.
void UI_Controller::start_saved_game() {
  const std::string name = new_game_input ? new_game_input->text : std::string();
  std::string problem = slot_name_problem(name);
  // A taken name is refused here because the new game would otherwise save over that slot. The
  // folder is asked only about names that passed the first check.
  if (problem.empty() && slots_of(scene()).exists(slot_file_name(name))) problem = "已有同名存档";  // name taken
  if (!problem.empty()) {
    show_info(problem);
    return;
  }
  if (!info) return;
  info->save_path = slots_of(scene()).path_of(slot_file_name(name));
  info->new_game = true;
  // The form's options wait in members until this point; all must be in the record before
  // load_new_scene() reads it and may leave the menu.
  info->mode = current_mode;
  info->size = cuurent_size;
  info->queen_fed = current_queen_fed;
  if (Scene_Manager* manager = scene_manager.get()) manager->load_new_scene();
}

// Records the typed name without starting anything. A name that cannot be used leaves the old path
// in place, but the game is marked as new either way.
void UI_Controller::new_game_path() {
  const std::string name = new_game_input ? new_game_input->text : std::string();
  if (info && is_valid_slot_name(name)) info->save_path = slots_of(scene()).path_of(slot_file_name(name));
  if (info) info->new_game = true;
}

// Gives the slot file of the recorded path, or an empty string when nothing is chosen, the scene
// has no engine, or the path lies outside the data folder. Callers take empty as "no slot" and
// need no checks of their own for these cases.
std::string UI_Controller::chosen_file() const {
  if (!info || info->save_path.empty() || !scene().engine()) return {};
  return slots_of(scene()).file_of(info->save_path).value_or("");
}

// Only asks; the file stays until delete_selected_save_game() is called, and cancel_delete() just
// closes the panel.
void UI_Controller::ask_delete() {
  const std::string file = chosen_file();
  if (file.empty()) return;
  if (Text* text = txt_delete.get()) text->text = "删除存档 " + slot_display_name(file) + "？";  // delete?
  set_shown(delete_panel, true);
}

void UI_Controller::delete_selected_save_game() {
  set_shown(delete_panel, false);
  if (const std::string file = chosen_file(); !file.empty()) slots_of(scene()).remove(file);
  // The chosen slot is gone, so starting stays blocked until another one is picked.
  if (Button* button = start_game.get()) button->interactable = false;
  check_saves();
}

void UI_Controller::cancel_delete() { set_shown(delete_panel, false); }

// Reads the chosen save in full and says whether it may be loaded. On false the problem panel is
// already open, so the caller only has to stop.
bool UI_Controller::check_chosen_save() {
  const std::string file = chosen_file();
  const SaveSlots slots = slots_of(scene());
  // Having no choice is turned into a reading without a world, so it takes the same way out as a
  // damaged file.
  const SaveReading reading = file.empty() ? SaveReading{{}, {0, "no save is chosen"}} : slots.read(file);
  if (reading.world) return true;
  show_problem("存档 " + slot_display_name(file) + " 无法读取（" + reading.problem.describe() + "）",
               !file.empty() && slots.has_backup(file));
  return false;
}

// Opens the problem panel and logs the message. `offer_backup` is only the caller's wish: the
// restore button appears if the chosen slot really has a backup as well.
void UI_Controller::show_problem(const std::string& message, bool offer_backup) {
  log_warning(message);
  const std::string file = chosen_file();
  const bool backup = offer_backup && !file.empty() && slots_of(scene()).has_backup(file);
  if (Text* text = txt_problem.get()) text->text = message + (backup ? "\n可以恢复上一次的存档。" : "");
  set_shown(restore_button, backup);
  set_shown(problem_panel, true);
}

// Puts the backup in place and goes straight on to load it. The load checks the slot again through
// check_chosen_save(), so a backup that cannot be read brings the problem panel back instead of
// the game scene.
void UI_Controller::restore_backup() {
  const std::string file = chosen_file();
  set_shown(problem_panel, false);
  if (file.empty() || !slots_of(scene()).restore_backup(file)) {
    // Passing false hides the restore button, so the same failed attempt is not offered again.
    show_problem("备份也无法恢复", false);  // the backup cannot be restored either
    return;
  }
  check_saves();
  // The flag may still be on from a new game, and load_new_scene() would then open the species
  // canvas instead of reading the slot.
  if (info) info->new_game = false;
  if (Scene_Manager* manager = scene_manager.get()) manager->load_new_scene();
}

void UI_Controller::close_problem() { set_shown(problem_panel, false); }

void UI_Controller::show_info(const std::string& message) {
  if (Text* text = txt_info.get()) text->text = message;
  set_shown(info_box, true);
}

void UI_Controller::changeMode(int index) { current_mode = index; }
void UI_Controller::changeMode2(int index) { cuurent_size = index; }
void UI_Controller::change_queen_fed(bool on) { current_queen_fed = on; }

void UI_Controller::show_new_game() {
  set_shown(new_game_panel, true);
  set_shown(save_games_panel, false);
}
// Relies on `saves` as check_saves() last left it, and shows either the list or, when it is empty,
// the new-game form.
void UI_Controller::show_game_save_panel() {
  set_shown(start_panel, false);
  set_shown(save_games_panel, !saves.empty());
  set_shown(new_game_panel, saves.empty());
}
void UI_Controller::show_start_panel() {
  set_shown(start_panel, true);
  set_shown(stettings_panel, false);
}
void UI_Controller::show_settings_panel() {
  set_shown(start_panel, false);
  set_shown(stettings_panel, true);
}
// Works as a switch: each panel is flipped from its own state, so a second call brings the start
// panel back.
void UI_Controller::show_about_panel() {
  if (start_panel) start_panel->set_active(!start_panel->is_active_self());
  if (about_panel) about_panel->set_active(!about_panel->is_active_self());
}
void UI_Controller::Quit() {
  if (Engine* engine = scene().engine()) engine->quit();
}
void UI_Controller::check_string(std::string) {}

}  // namespace fm
