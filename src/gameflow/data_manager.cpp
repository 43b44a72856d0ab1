#include "gameflow/data_manager.h"

#include <algorithm>

#include "brood/egg.h"
#include "brood/larva_brain.h"
#include "colony/ant_brain.h"
#include "colony/ant_colony.h"
#include "gameflow/colony_history.h"
#include "gameflow/game_info.h"
#include "gameflow/loader.h"
#include "gameflow/player_data.h"
#include "gameflow/save_text.h"
#include "gameflow/saved_caves.h"
#include "gameflow/saved_markers.h"
#include "gameflow/slot_name.h"
#include "nest/chamber.h"
#include "nest/nest_info.h"
#include "platform/content/json_record.h"
#include "platform/content/type_builder.h"
#include "platform/core/app_events.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "player/player_brain.h"

namespace fm {

FM_COMPONENT(Data_Manager) {
  type.field("player", &Data_Manager::player)
      .field("colony", &Data_Manager::colony)
      .field("nest", &Data_Manager::nest)
      .field("generator", &Data_Manager::generator)
      .field("save_game_name", &Data_Manager::save_game_name)
      .field("save_game_path", &Data_Manager::save_game_path)
      .field("is_sandbox_mode", &Data_Manager::is_sandbox_mode)
      .field("autosave_minutes", &Data_Manager::autosave_minutes)
      .field("notice", &Data_Manager::notice)
      .operation("save_game", &Data_Manager::save_game)
      .operation("save_game_backup", &Data_Manager::save_game_backup)
      .operation("load_saved_game", &Data_Manager::load_saved_game)
      .operation("check_saves", &Data_Manager::check_saves);
}

namespace {

// What a save keeps of the player's ant: its needs and its body.
void describe_player(const Player_Brain& brain, SavedObject& out) {
  out.energy = brain.enegy_level;
  out.health = brain.health_level;
  out.body = brain.current_chracter;
}
void restore_player(Player_Brain& brain, const SavedObject& saved) {
  brain.object().set_position(saved.position);
  brain.enegy_level = saved.energy;
  brain.health_level = saved.health;
  if (saved.body != brain.current_chracter) brain.set_player_character(saved.body);
}

// Looked up afresh for each use and not kept, because the record can be destroyed while this
// component lives, as on the way back to the start scene.
Game_Info* find_game_info(Scene& scene) {
  Object* record = scene.find("Game_Info", true);
  return record ? record->get_component<Game_Info>() : nullptr;
}

// The other fields keep their defaults, so a caller sets just what its tag needs.
SavedObject at(const char* tag, const Object& object) {
  SavedObject saved;
  saved.tag = tag;
  saved.position = object.position();
  return saved;
}

// The caste written is the caller's, which goes by the list the ant stands in, and not the one in
// its brain.
void add_ants(std::vector<SavedObject>& out, const std::vector<Ref<Ant_Brain>>& list, const char* tag, int caste) {
  for (const Ref<Ant_Brain>& ant : list) {
    if (!ant) continue;
    SavedObject saved = at(tag, ant->object());
    saved.caste = caste;
    out.push_back(std::move(saved));
  }
}

void add_objects(std::vector<SavedObject>& out, const std::vector<Ref<Object>>& list, const char* tag) {
  for (const Ref<Object>& object : list) {
    if (object) out.push_back(at(tag, *object));
  }
}

// A built cave is a copy of a template and carries its name plus "(Clone)".
std::string template_name_of(const Object& cave) {
  // "Hall(Clone)" is saved as "Hall", the name the loader is asked for when the cave is built
  // again. One suffix is cut, and a name without it stays whole.
  constexpr std::string_view suffix = "(Clone)";
  const std::string& name = cave.name;
  return name.ends_with(suffix) ? name.substr(0, name.size() - suffix.size()) : name;
}

bool holdable_name(const std::string& name) {
  return !name.empty() && name.find_first_of(";\r\n") == std::string::npos;
}

// A cave of the scene itself goes into a save by its name, unless the
// name cannot be held or found again (the scene has it twice).
bool written_as_scene_cave(const Scene& scene, const Object& cave) {
  return !is_built_cave(cave) && !cave.is_destroy_requested() && holdable_name(cave.name) &&
         scene.find(cave.name, true) == &cave;
}

void describe_needs(const Ant_Brain& brain, SavedObject& out) {
  out.health = brain.health_level;
  out.energy = brain.enegy_level;
  out.water = brain.water_level;
  out.power = brain.power_level;
}
void restore_needs(Ant_Brain& brain, const SavedObject& saved) {
  brain.health_level = saved.health;
  brain.enegy_level = saved.energy;
  brain.water_level = saved.water;
  brain.power_level = saved.power;
}

// Takes a restored ant out of the caste list it joined and into `list`.
void move_into(AntColony& colony, Object* ant, std::vector<Ref<Ant_Brain>>& list) {
  Ant_Brain* brain = ant ? ant->get_component<Ant_Brain>() : nullptr;
  if (!brain) return;
  // The loader has entered the ant under its caste code. Left there, a queen or male would be
  // counted, and saved next time, as a worker too. The foragers are searched when the nest workers
  // did not hold it.
  if (!remove_first(colony.nest_ant, brain)) remove_first(colony.fouragier_ant, brain);
  list.emplace_back(brain);
}

// Stored food comes back into its kind's list and, so that nest workers
// can fetch it again, into the colony's list of stored pieces.
void restore_food(Loader& loader, AntColony& colony, const std::string& tag, glm::vec3 pos) {
  std::vector<Ref<Object>>& list = tag == "fa"   ? colony.apple_list
                                   : tag == "fp" ? colony.protein_list
                                                 : colony.berry_list;
  const size_t before = list.size();
  if (tag == "fa") loader.generate_apple(1, pos);
  if (tag == "fp") loader.generate_protein(1, pos);
  if (tag == "fb") loader.generate_berry(1, pos);
  if (list.size() > before) colony.food.push_back(list.back());
}

}  // namespace

void Data_Manager::on_create() {
  scene_started_at_ = scene().clock().time_precise();
  for (const Chamber* chamber : scene().find_components<Chamber>(true)) {
    if (written_as_scene_cave(scene(), chamber->object())) scene_caves_.push_back(chamber->object().name);
  }
  if (const Engine* engine = scene().engine()) {
    save_game_path = engine->data().root().string() + "/" + save_game_name + ".dat";
    // The setting may be written as a whole or a fractional number of minutes.
    const Preferences& preferences = scene().engine()->preferences();
    autosave_minutes = preferences.get_float(
        "autosave_minutes",
        static_cast<float>(preferences.get_int("autosave_minutes", static_cast<int>(autosave_minutes))));
  }
  if (Game_Info* info = find_game_info(scene()); info && !info->save_path.empty()) save_game_path = info->save_path;
  find_neighbours();
  check_saves();
  scene().system<AppEvents>().listen(*this, [this](AppEvent event) {
    autosave(event == AppEvent::leaving_scene ? "leaving the game"
             : event == AppEvent::focus_lost  ? "losing the focus"
                                              : "closing");
  });
  if (autosave_minutes > 0.0f) start_routine(autosave_every());
}

void Data_Manager::find_neighbours() {
  if (!colony) colony = scene().find_component<AntColony>(true);
  // The colony's own nest info is preferred, which is why the colony is found first; the search
  // through the scene is the fallback.
  if (!nest && colony) nest = colony->nest_info;
  if (!nest) nest = scene().find_component<Nest_Info>(true);
  if (!generator) generator = scene().find_component<Loader>(true);
  if (!player) {
    Object* named = scene().find("player", true);
    player = named ? named->get_component<Player_Brain>() : scene().find_component<Player_Brain>();
  }
}

SaveSlots Data_Manager::slots() const { return SaveSlots(scene().engine()->data()); }

SavedWorld Data_Manager::collect_world() const {
  SavedWorld world;
  world.scene_index = scene().engine() ? scene().engine()->scene_index() : 2;
  world.is_sandbox_mode = is_sandbox_mode;
  world.game_seconds = static_cast<float>(game_seconds());
  if (const Colony_History* history = scene().find_component<Colony_History>(true))
    world.history = history->history_lines();
  std::vector<SavedObject>& out = world.objects;
  AntColony* c = colony.get();
  world.queen_fed = c && c->queen_fed;
  if (Player_Brain* brain = player.get()) {
    SavedObject saved = at("p", brain->object());
    describe_player(*brain, saved);
    out.push_back(saved);
  } else if (c && c->nest_entrance) {
    // No player's ant yet: the line still says where one would start.
    out.push_back(at("p", *c->nest_entrance));
  }
  if (!c) return world;
  if (Object* queen = c->ant_queen.get()) {
    SavedObject saved = at("q", *queen);
    saved.caste = 1;
    if (const Ant_Brain* brain = queen->get_component<Ant_Brain>()) describe_needs(*brain, saved);
    out.push_back(saved);
  }
  add_ants(out, c->nest_ant, "a", 1);
  add_ants(out, c->queen_ant, "aq", 1);
  add_ants(out, c->male_ant, "am", 0);
  add_ants(out, c->fouragier_ant, "a", 0);
  for (const Ref<Object>& larva : c->larva) {
    const Larva_Brain* brain = larva ? larva->get_component<Larva_Brain>() : nullptr;
    if (!brain) continue;
    SavedObject saved = at("l", *larva);
    saved.growth = brain->growth;
    saved.food = brain->food;
    out.push_back(saved);
  }
  add_objects(out, c->apple_list, "fa");
  add_objects(out, c->protein_list, "fp");
  add_objects(out, c->berry_list, "fb");
  for (Object* egg_object : scene().find_all_with_tag("egg")) {
    const Egg* egg = egg_object->get_component<Egg>();
    if (egg && !egg->is_prefab) out.push_back(at("e", *egg_object));
  }
  add_caves(out);
  add_markers(scene(), marker_templates(), out);
  return world;
}

void Data_Manager::add_caves(std::vector<SavedObject>& out) const {
  // Every cave built in play, whichever caves of the scene were deleted
  // before it; the scene's own caves as they stand now.
  if (const Nest_Info* nest_info = nest.get()) {
    for (const Ref<Object>& entry : nest_info->chmaber_list) {
      const Object* cave = entry.get();
      const Chamber* chamber = cave ? cave->get_component<Chamber>() : nullptr;
      if (!chamber || !is_built_cave(*cave)) continue;
      SavedObject saved = at("n", *cave);
      saved.cave = template_name_of(*cave);
      if (!holdable_name(saved.cave)) {
        log_error("save: the cave '", cave->name, "' has a name a save cannot hold; it is left out");
        continue;
      }
      describe_cave(*cave, *chamber, saved);
      log_info("test");
      out.push_back(std::move(saved));
    }
  }
  for (const Chamber* chamber : scene().find_components<Chamber>(true)) {
    const Object& cave = chamber->object();
    if (!written_as_scene_cave(scene(), cave)) continue;
    SavedObject saved = at("ns", cave);
    saved.cave = cave.name;
    describe_cave(cave, *chamber, saved);
    out.push_back(std::move(saved));
  }
  // The scene's caves deleted in the nest view stay deleted.
  for (const std::string& name : scene_caves_) {
    const Object* cave = scene().find(name, true);
    if (cave && !cave->is_destroy_requested()) continue;
    SavedObject deleted;
    deleted.tag = "nd";
    deleted.cave = name;
    out.push_back(std::move(deleted));
  }
}

MarkerTemplates Data_Manager::marker_templates() const {
  const Loader* loader = generator.get();
  const Object* ant = loader ? loader->pregab_ant.get() : nullptr;
  const Ant_Brain* brain = ant ? ant->get_component<Ant_Brain>() : nullptr;
  if (!brain) return {};
  return {brain->pheromon.get(), brain->pheromon2.get()};
}

double Data_Manager::game_seconds() const {
  return played_before_ + (scene().clock().time_precise() - scene_started_at_);
}

bool Data_Manager::write_slot(const std::string& file, bool with_stored_copy) {
  if (restore_failed_) {
    tell("存档没有读出来，所以不会覆盖它");  // the save was not read, so it is not overwritten
    return false;
  }
  const std::vector<std::string> lines = write_save_lines(collect_world());
  std::string kept_aside;
  if (!slots().write(file, lines, &kept_aside)) {
    tell("保存失败：" + slot_display_name(file) + "（之前的存档完好）");  // failed; the previous save is whole
    return false;
  }
  last_written_at_ = scene().clock().time_precise();
  size_t bytes = 0;
  for (const std::string& line : lines) bytes += line.size() + 1;
  log_info("saved ", file, ": ", lines.size(), " lines, ", bytes, " bytes, at ", static_cast<long>(game_seconds()),
           " game seconds");
  if (with_stored_copy) {
    Preferences& preferences = scene().engine()->preferences();
    preferences.set_string(key_data, to_json_text(PlayerData{lines}));
    if (!preferences.commit()) log_warning("save: the stored copy of the save was not written");
  }
  last_problem_.clear();
  // The slot held a damaged save: it was kept beside the new one.
  if (!kept_aside.empty()) tell("原存档已损坏，另存为 " + kept_aside);
  return true;
}

bool Data_Manager::save_to_slot(const std::string& file) {
  // The path is kept, so later saves go to this slot as well unless Game_Info names another.
  save_game_path = slots().path_of(file);
  return write_slot(file, true);
}

bool Data_Manager::save_game() {
  if (Game_Info* info = find_game_info(scene()); info && !info->save_path.empty()) save_game_path = info->save_path;
  const auto file = slots().file_of(save_game_path);
  if (!file) {
    tell("保存失败：存档位置不在数据文件夹里");  // not in the data folder
    return false;
  }
  return write_slot(*file, true);
}

// Leaves the copy in the preferences as it is, and reports a path outside the data folder just by
// returning false, without a notice.
bool Data_Manager::save_game_backup() {
  const auto file = slots().file_of(save_game_path);
  return file && write_slot(*file, false);
}

bool Data_Manager::load_saved_game() {
  if (Game_Info* info = find_game_info(scene()); info && !info->save_path.empty()) {
    return load_saved_game_backup(info->save_path);
  }
  // No slot was chosen (older flows): the one stored copy.
  log_warning("Load");
  const std::string stored = scene().engine()->preferences().get_string(key_data);
  if (stored.empty()) return false;
  const auto record = from_json_text<PlayerData>(stored);
  // Text that is no valid record becomes an empty reading, so both kinds of failure end in the
  // same false below.
  const SaveReading reading = record ? read_save_lines(record->list_data) : SaveReading{};
  return reading.world && restore(*reading.world);
}

bool Data_Manager::load_saved_game_backup(const std::string& save_game_pth) {
  log_warning("Load");
  const auto file = slots().file_of(save_game_pth);
  const SaveReading reading = file ? slots().read(*file) : SaveReading{{}, {0, "the save is not in the data folder"}};
  if (!reading.world) {
    restore_failed_ = true;
    tell("存档无法读取：" + (file ? slot_display_name(*file) : save_game_pth) + "（" + reading.problem.describe() +
         "）");
    return false;
  }
  save_game_path = save_game_pth;
  return restore(*reading.world);
}

int Data_Manager::read_ant_species(const std::string& save_game_pth) {
  const auto file = slots().file_of(save_game_pth);
  const auto lines = file ? slots().read_lines(*file) : std::nullopt;
  // Species 1 stands in for a save that is missing, empty or does not begin with a number. The
  // number is the first field of the first line, so the rest need not be parsed.
  if (!lines || lines->empty()) return 1;
  return parse_int(split_fields(lines->front())[0]).value_or(1);
}

void Data_Manager::check_saves() {
  if (!scene().engine()) return;
  for (const std::string& file : slots().list()) log_info(file);
}

std::string Data_Manager::missing_cave(const SavedWorld& world) const {
  // Also asked before the world generator is linked up (the command line).
  const Loader* loader = generator ? generator.get() : scene().find_component<Loader>(true);
  for (const SavedObject& saved : world.objects) {
    if (saved.tag == "n" && !(loader && loader->find_nest_part(saved.cave))) {
      return SaveProblem{saved.line, "there is no cave named '" + saved.cave + "'"}.describe();
    }
    // A scene cave the content no longer has is passed over; an object
    // that is there and no cave of the scene is never touched.
    const Object* named = saved.tag == "ns" || saved.tag == "nd" ? scene().find(saved.cave, true) : nullptr;
    if (named && (!named->get_component<Chamber>() || is_built_cave(*named))) {
      return SaveProblem{saved.line, "'" + saved.cave + "' is no cave of the scene"}.describe();
    }
  }
  return {};
}

bool Data_Manager::restore(const SavedWorld& world) {
  find_neighbours();
  Loader* loader = generator.get();
  AntColony* c = colony.get();
  if (!loader || !c) {
    restore_failed_ = true;
    tell("存档无法读取：游戏场景缺少世界生成器");  // the scene lacks its generator
    return false;
  }
  if (const std::string problem = missing_cave(world); !problem.empty()) {
    restore_failed_ = true;
    tell("存档无法读取（" + problem + "）");
    return false;
  }
  is_sandbox_mode = world.is_sandbox_mode;
  // The save keeps the world's option; a run may still ask for it.
  const Game_Info* info = find_game_info(scene());
  c->queen_fed = world.queen_fed || (info && info->queen_fed);
  played_before_ = world.game_seconds;
  scene_started_at_ = scene().clock().time_precise();
  const MarkerTemplates markers = marker_templates();
  // Walls are set once their blocks have met the scene, below.
  std::vector<std::pair<Ref<Chamber>, const SavedObject*>> walls;
  for (const SavedObject& saved : world.objects) {
    const std::string& tag = saved.tag;
    const glm::vec3 pos = saved.position;
    if (tag == "p") {
      if (Player_Brain* brain = player.get()) restore_player(*brain, saved);
    } else if (tag == "q") {
      if (c->nest) loader->generate_queens(1, 1, loader->pregab_queen.get(), c->nest->position(), true);
      Ant_Brain* queen = c->ant_queen ? c->ant_queen->get_component<Ant_Brain>() : nullptr;
      if (queen) restore_needs(*queen, saved);
    } else if (tag == "a") {
      // Foragers draw their body as in a new colony; nest workers never
      // come back as soldiers.
      loader->generate_ants(1, saved.caste, loader->pregab_ant.get(), pos, false, saved.caste == 0);
    } else if (tag == "aq") {
      move_into(*c, loader->generate_ants(1, saved.caste, loader->pregab_queen.get(), pos, false, false), c->queen_ant);
    } else if (tag == "am") {
      move_into(*c, loader->generate_ants(1, saved.caste, loader->prefab_male.get(), pos, false, false), c->male_ant);
    } else if (tag == "l") {
      loader->generate_larvas(1, pos, saved.food, saved.growth);
    } else if (tag == "fa" || tag == "fp" || tag == "fb") {
      restore_food(*loader, *c, tag, pos);
    } else if (tag == "e") {
      loader->generate_eggs(1, pos);
    } else if (tag == "n" || tag == "ns") {
      Object* cave = tag == "n" ? loader->generate_nest(saved.cave, saved.active, pos, glm::normalize(saved.rotation))
                                : scene().find(saved.cave, true);
      Chamber* chamber = cave ? cave->get_component<Chamber>() : nullptr;
      if (!chamber) continue;
      if (tag == "ns" && saved.active && !chamber->is_active) chamber->initiate(true);
      apply_cave_ends(*cave, saved);
      walls.emplace_back(chamber, &saved);
    } else if (tag == "nd") {
      delete_scene_cave(saved.cave);
    } else if (tag == "m") {
      restore_marker(scene(), markers, saved);
    }
  }
  // What was made meets its neighbours now, so a save in this very frame
  // already finds the larvae in the colony and the walls where they stand.
  scene().run_creation_hooks();
  for (const auto& [chamber, saved] : walls) {
    if (chamber) apply_wall_progress(*chamber, *saved);
  }
  if (Colony_History* history = scene().find_component<Colony_History>(true)) {
    const HistoryReading kept = history->restore_history(world.history);
    if (!kept.refused_lines.empty())
      log_warning("save: ", kept.refused_lines.size(), " damaged chart samples were left out");
  }
  return true;
}

void Data_Manager::delete_scene_cave(const std::string& name) {
  Object* cave = scene().find(name, true);
  if (!cave || !cave->get_component<Chamber>() || is_built_cave(*cave)) return;
  if (Nest_Info* nest_info = nest.get()) remove_first(nest_info->chmaber_list, cave);
  destroy(*cave);
}

void Data_Manager::tell(const std::string& message) {
  // Kept besides being logged and shown, so that the reason is still there when no notice text is
  // set.
  last_problem_ = message;
  log_error(message);
  if (Text* text = notice.get()) {
    text->text = message;
    // Switched on after the text is set, so that a hidden notice appears with the new message.
    text->object().set_active(true);
  }
}

void Data_Manager::leave_without_saving() {
  keep_slot_ = true;
  log_info("leaving without saving: the slot stays as it was");
}

void Data_Manager::autosave(const char* why) {
  // Only a world that stands, in a slot the player chose, is saved; not
  // after the player chose to leave it unsaved, nor again when nothing has
  // moved since the last save (the save dialog's own save, then leaving).
  if (!world_ready_ || restore_failed_ || keep_slot_) return;
  if (last_written_at_ == scene().clock().time_precise()) return;
  Game_Info* info = find_game_info(scene());
  if (info && !info->save_path.empty()) save_game_path = info->save_path;
  if (!info && save_game_path.find(std::string(slot_suffix)) == std::string::npos) return;
  const auto file = slots().file_of(save_game_path);
  if (!file || slot_display_name(*file).empty()) return;
  log_info("autosave (", why, "): ", *file);
  write_slot(*file, true);
}

Routine Data_Manager::autosave_every() {
  while (true) {
    // The wait comes first, so a new game is not saved at once: with 5 minutes set, the first
    // autosave comes after 300 s. The setting is read again on each round, so a change takes
    // effect after the wait in progress.
    co_await wait(autosave_minutes * 60.0f);
    autosave("every few minutes");
  }
}

}  // namespace fm
