#include "gameflow/loader.h"

#include <algorithm>

#include "brood/egg.h"
#include "brood/larva_brain.h"
#include "colony/ant_colony.h"
#include "colony/ant_queen_brain.h"
#include "gameflow/data_manager.h"
#include "gameflow/game_info.h"
#include "nest/chamber.h"
#include "nest/nest_info.h"
#include "platform/content/content_error.h"
#include "platform/content/type_builder.h"
#include "platform/core/engine.h"
#include "platform/core/event_log.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/navigation/navigation_link.h"

namespace fm {

FM_COMPONENT(Loader) {
  type.field("colony", &Loader::colony)
      .field("data", &Loader::data)
      .field("pregab_ant", &Loader::pregab_ant)
      .field("pregab_queen", &Loader::pregab_queen)
      .field("prefab_male", &Loader::prefab_male)
      .field("prefab_soldier", &Loader::prefab_soldier)
      .field("larva_prefab", &Loader::larva_prefab)
      .field("egg_prefab", &Loader::egg_prefab)
      .field("LoadScreen", &Loader::LoadScreen)
      .field("prfeba_berry", &Loader::prfeba_berry)
      .field("prefab_apple", &Loader::prefab_apple)
      .field("prefba_protein", &Loader::prefba_protein)
      .field("n_foruaier", &Loader::n_foruaier, in_range(0, 100000))
      .field("n_nest", &Loader::n_nest, in_range(0, 100000))
      .field("standad_caste", &Loader::standad_caste, in_range(0, 1))
      .field("timer", &Loader::timer, in_range(0, 1e6));
}

namespace {
struct Size {
  int foragers;
  int nest_workers;
};
// Indexed by the menu's world size: size 2 gives 40 foragers and 10 nest workers.
constexpr Size world_sizes[] = {{8, 4}, {18, 6}, {40, 10}, {70, 30}};
}  // namespace

// Gathers every gap rather than stopping at the first, so one error names them all. The colony's
// own references are tested only when there is a colony, so a missing colony adds one entry, not
// four. The soldier and food templates are not required, because the generators cope without them.
std::vector<std::string> Loader::missing_content() const {
  std::vector<std::string> missing;
  const auto need = [&missing](bool present, const char* what) {
    if (!present) missing.emplace_back(what);
  };
  need(bool(colony), "colony");
  if (AntColony* c = colony.get()) {
    need(bool(c->nest), "the colony's nest");
    need(bool(c->nest_entrance), "the colony's nest_entrance");
    need(bool(c->food_chamber), "the colony's food_chamber");
  }
  need(bool(pregab_ant), "pregab_ant");
  need(bool(pregab_queen), "pregab_queen");
  need(bool(larva_prefab), "larva_prefab");
  need(bool(egg_prefab), "egg_prefab");
  return missing;
}

// A world that cannot be built is refused as the scene starts, naming what
// its content lacks, rather than failing somewhere later.
void Loader::on_create() {
  const std::vector<std::string> missing = missing_content();
  if (!missing.empty()) {
    std::string list;
    // The separator goes before every name but the first, giving for example "colony, egg_prefab".
    for (const std::string& what : missing) list += (list.empty() ? "" : ", ") + what;
    throw ContentError("world generator on '" + object().path() + "': the scene lacks " + list);
  }
  start_routine(load_game());
}

void Loader::apply_world_size(int size) {
  // The range is checked before indexing: 3 sets 70 and 30, while -1 or 4 leaves both counts as
  // they were.
  if (size < 0 || size >= static_cast<int>(std::size(world_sizes))) return;
  n_foruaier = world_sizes[size].foragers;
  n_nest = world_sizes[size].nest_workers;
}

Routine Loader::load_game() {
  co_await wait(1.3f);
  Object* info_object = scene().find("Game_Info", true);
  Game_Info* info = info_object ? info_object->get_component<Game_Info>() : nullptr;
  if (info && data) data->is_sandbox_mode = info->mode;
  if (info && colony) {
    colony->queen_fed = info->queen_fed;
    colony->world_size = std::clamp(info->size, 0, 3);
  }
  if (!info || info->new_game) {
    if (info) apply_world_size(info->size);
    AntColony* c = colony.get();
    if (c && c->nest_entrance && c->nest) {
      const glm::vec3 entrance = c->nest_entrance->position();
      generate_ants(n_foruaier, standad_caste, pregab_ant.get(), entrance, false, true);
      generate_ants(n_nest, 1, pregab_ant.get(), entrance, false, false);
      generate_queens(1, 1, pregab_queen.get(), c->nest->position(), true);
      event_log(scene()).post("colony founded", std::to_string(n_foruaier) + " foragers, " + std::to_string(n_nest) +
                                                    " nest workers, 1 queen");
    }
  } else if (data && !data->load_saved_game()) {
    return_to_menu_after_failed_load(info);
    co_return;
  }
  if (data) data->mark_world_ready();
  if (Object* screen = LoadScreen.get()) screen->set_active(false);
}

Object* Loader::generate_ants(int n, int type, Object* species, glm::vec3 pos, bool queen, bool solderi) {
  if (!species) {
    log_error("Loader: no ant template to make ants from");
    return nullptr;
  }
  Object* last = nullptr;
  Random& random = scene().random();
  for (int i = 0; i < n; ++i) {
    const float r = random.range(0.7f, 1.5f);
    Object* kind = r > 1.0f && solderi && prefab_soldier ? prefab_soldier.get() : species;
    Object& ant = scene().instantiate(*kind);
    if (auto* brain = ant.get_component<Ant_Brain>()) {
      brain->set_caste(type);
      brain->is_updating = true;
    }
    ant.set_position(pos);
    if (!queen) ant.set_local_scale(ant.local_scale() * r);
    last = &ant;
  }
  return last;
}

// Finds its template by name, keeps the template's scale and counts each copy in number_of_ants,
// which the overload above leaves to others. An unknown name makes nothing and logs nothing.
void Loader::generate_ants(int n, int type, const std::string& species, glm::vec3 init_pos, float, float) {
  Object* source = scene().find(species, true);
  if (!source) return;
  for (int i = 0; i < n; ++i) {
    Object& ant = scene().instantiate(*source);
    ant.set_position(init_pos);
    if (auto* brain = ant.get_component<Ant_Brain>()) brain->caste = type;
    if (AntColony* c = colony.get()) ++c->number_of_ants;
  }
}

void Loader::generate_queens(int n, int type, Object* species, glm::vec3 pos, bool queen) {
  if (!species) {
    log_error("Loader: no queen template to make a queen from");
    return;
  }
  for (int i = 0; i < n; ++i) {
    Object& made = scene().instantiate(*species);
    auto* brain = made.get_component<Ant_Queen_Brain>();
    if (brain) {
      brain->set_caste(type, true);
      brain->is_updating = true;
      brain->remove_wings();
    }
    made.set_position(pos);
    // The colony holds one queen reference, so with n above 1 the last queen made is the one it
    // keeps.
    if (AntColony* c = colony.get()) c->ant_queen = made;
    // This replaces the template's scale with an even one between 1.5 and 3.2, where generate_ants
    // multiplies it.
    if (!queen) made.set_local_scale(glm::vec3(scene().random().range(1.5f, 3.2f)));
  }
}

// Growth and food come from the caller, so a larva can be put back at the stage it had reached.
// Without a template nothing is made.
void Loader::generate_larvas(int n, glm::vec3 pos, float food, float growth) {
  if (!larva_prefab) return;
  for (int i = 0; i < n; ++i) {
    Object& larva = scene().instantiate(*larva_prefab);
    larva.set_position(pos);
    if (auto* brain = larva.get_component<Larva_Brain>()) {
      brain->is_prefab = false;
      brain->growth = growth;
      brain->food = food;
    }
  }
}

void Loader::generate_eggs(int n, glm::vec3 pos) {
  if (!egg_prefab) return;
  for (int i = 0; i < n; ++i) {
    Object& laid = scene().instantiate(*egg_prefab);
    if (auto* egg = laid.get_component<Egg>()) {
      // The mark is cleared before Init, so Init already sees a laid egg and not the template.
      egg->is_prefab = false;
      egg->Init();
    }
    laid.set_position(pos);
  }
}

// Null means there was no template, and the callers then list nothing.
Object* Loader::make_food(Object* prefab, glm::vec3 pos) {
  if (!prefab) return nullptr;
  Object& made = scene().instantiate(*prefab);
  made.set_position(pos);
  return &made;
}

// One call makes one apple, whatever count is passed. It joins the colony's apple_list; without a
// colony it still lies in the scene, unlisted. Berries and protein follow the same pattern.
void Loader::generate_apple(int, glm::vec3 pos) {
  if (Object* made = make_food(prefab_apple.get(), pos); made && colony) colony->apple_list.emplace_back(made);
}

void Loader::generate_berry(int, glm::vec3 pos) {
  if (Object* made = make_food(prfeba_berry.get(), pos); made && colony) colony->berry_list.emplace_back(made);
}

void Loader::generate_protein(int, glm::vec3 pos) {
  if (Object* made = make_food(prefba_protein.get(), pos); made && colony) colony->protein_list.emplace_back(made);
}

// Makes n pieces on the same spot and, unlike the three methods above, enters them in no colony
// list.
void Loader::generate_food_obj(int n, glm::vec3 pos, Object* prefab) {
  for (int i = 0; i < n; ++i) make_food(prefab, pos);
}

// A save that cannot be read is never played over: the menu opens again
// and names it, offering its backup.
void Loader::return_to_menu_after_failed_load(Game_Info* info) {
  // Data is set here, since load_game calls this only after its load_saved_game returned false.
  // The reason goes into the record because that outlives the scene change.
  if (info) info->notice = data->last_problem();
  // The menu is scene 1, so the build list must hold at least two scenes.
  if (Engine* engine = scene().engine(); engine && engine->build_list_size() > 1) {
    engine->load_scene(1);
  }
}

Object* Loader::find_nest_part(const std::string& name) const {
  if (!DataFolder::is_valid_name(name)) return nullptr;
  if (Object* in_scene = scene().find(name, true)) return in_scene->get_component<Chamber>() ? in_scene : nullptr;
  Engine* engine = scene().engine();
  if (!engine) return nullptr;
  try {
    Object* stored = engine->templates().get(name);
    return stored && stored->get_component<Chamber>() ? stored : nullptr;
  } catch (const ContentError& error) {
    log_error("Loader: the cave template '", name, "' is broken: ", error.what());
    return nullptr;
  }
}

bool Loader::generate_nest(const std::string& name, bool is_active, glm::vec3 pos) {
  const Object* source = find_nest_part(name);
  return generate_nest(name, is_active, pos, source ? source->rotation() : glm::quat(1, 0, 0, 0)) != nullptr;
}

Object* Loader::generate_nest(const std::string& name, bool is_active, glm::vec3 pos, glm::quat rotation) {
  Object* source = find_nest_part(name);
  if (!source) {
    log_error("Loader: no nest part named '", name, "'");
    return nullptr;
  }
  Object& cave = scene().instantiate(*source);
  cave.set_position_and_rotation(pos, rotation);
  if (auto* chamber = cave.get_component<Chamber>()) {
    chamber->is_prefab = false;
    chamber->is_active = is_active;
    chamber->initiate(is_active);
    // A stored template has no scene references; the Loader's colony stands in.
    AntColony* c = chamber->colony ? chamber->colony.get() : colony.get();
    if (Nest_Info* nest = c ? c->nest_info.get() : nullptr) nest->chmaber_list.emplace_back(&cave);
  }
  // A copy's link joins the mesh where the copy stands when it is created.
  if (auto* link = cave.get_component<NavigationLink>()) link->rebuild();
  log_info("nest part");
  return &cave;
}

}  // namespace fm
