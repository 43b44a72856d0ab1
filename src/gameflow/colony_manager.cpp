#include "gameflow/colony_manager.h"

#include <string>

#include "brood/egg.h"
#include "colony/ant_brain.h"
#include "colony/ant_colony.h"
#include "nest/nest_info.h"
#include "platform/content/type_builder.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace fm {

FM_COMPONENT(Colony_Manager) {
  type.field("colony", &Colony_Manager::colony)
      .field("nest_info", &Colony_Manager::nest_info)
      .field("txt_numberofants", &Colony_Manager::txt_numberofants)
      .field("txt_numberofqueens", &Colony_Manager::txt_numberofqueens)
      .field("txt_numberofsoldier", &Colony_Manager::txt_numberofsoldier)
      .field("txt_numberofworkers", &Colony_Manager::txt_numberofworkers)
      .field("txt_numberoflarvaes", &Colony_Manager::txt_numberoflarvaes)
      .field("txt_numberofeggs", &Colony_Manager::txt_numberofeggs)
      .field("txt_numbersoffood", &Colony_Manager::txt_numbersoffood)
      .field("txt_numberofchambers", &Colony_Manager::txt_numberofchambers)
      .field("txt_numberofberry", &Colony_Manager::txt_numberofberry)
      .field("txt_numberofapple", &Colony_Manager::txt_numberofapple)
      .field("txt_numberofprotein", &Colony_Manager::txt_numberofprotein)
      .field("txt_numberofmales", &Colony_Manager::txt_numberofmales)
      .field("txt_numberofpsincess", &Colony_Manager::txt_numberofpsincess)
      .field("txt_numberofdf", &Colony_Manager::txt_numberofdf)
      .field("ant_ratio", &Colony_Manager::ant_ratio)
      .operation("become_active", &Colony_Manager::become_active)
      .operation("adjust_ant_ratio", &Colony_Manager::adjust_ant_ratio)
      .operation("got_to_start_scene", &Colony_Manager::got_to_start_scene);
}

namespace {
// A text that is not set is skipped, so a panel may leave out some of the lines.
void write(const Ref<Text>& text, size_t count, const char* label) {
  if (Text* t = text.get()) t->text = std::to_string(count) + label;
}
}  // namespace

void Colony_Manager::on_create() { find_neighbours(); }

// The overview is usually opened while its panel is still hidden, before
// its own creation: the neighbours are found then too.
void Colony_Manager::find_neighbours() {
  // A ref that is already set is kept, so the call can be repeated freely. The colony has to come
  // first, because the nest info is taken from it.
  if (!colony) colony = scene().find_component<AntColony>(true);
  if (!nest_info && colony) nest_info = colony->nest_info;
}

// Nothing fills the colony's own egg list, so the eggs are counted where
// they lie, laid by the queen or by the player.
size_t Colony_Manager::eggs_in_the_world() {
  size_t n = 0;
  for (Object* egg_object : scene().find_all_with_tag("egg")) {
    const Egg* egg = egg_object->get_component<Egg>();
    n += egg && !egg_object->is_destroy_requested() ? 1 : 0;
  }
  return n;
}

void Colony_Manager::become_active() {
  find_neighbours();
  AntColony* c = colony.get();
  if (!c) return;
  if (Text* t = txt_numberofqueens.get()) t->text = "1 女王";
  write(txt_numberofants, c->fouragier_ant.size() + c->nest_ant.size(), " 蚂蚁");
  write(txt_numberoflarvaes, c->larva.size(), " 幼虫");
  write(txt_numberofsoldier, c->fouragier_ant.size(), " 侦察蚁");
  write(txt_numberofworkers, c->nest_ant.size(), " 巢 蚁");
  write(txt_numberofmales, c->male_ant.size(), " 公 蚁");
  write(txt_numberofpsincess, c->queen_ant.size(), " 母 蚁");
  write(txt_numberofeggs, eggs_in_the_world(), " 蛋");
  write(txt_numbersoffood, c->food.size(), " 食物资源");
  write(txt_numberofchambers, nest_info ? nest_info->chmaber_list.size() : 0, " 巢 室");
  write(txt_numberofapple, c->apple_list.size(), " 糖");
  write(txt_numberofberry, c->berry_list.size(), " 浆果");
  write(txt_numberofprotein, c->protein_list.size(), " 昆虫蛋白 ");
  if (Slider* slider = ant_ratio.get()) {
    slider->min_value = 0.0f;
    slider->max_value = static_cast<float>(c->fouragier_ant.size() + c->nest_ant.size());
    slider->set_value_quietly(static_cast<float>(c->nest_ant.size()));
  }
}

void Colony_Manager::adjust_ant_ratio() {
  find_neighbours();
  AntColony* c = colony.get();
  Slider* slider = ant_ratio.get();
  if (!c || !slider) return;
  const long target = static_cast<long>(slider->value);
  // The surplus of nest ants. With 8 of them, a target of 5 gives 3 and the second loop sends
  // three out; a target of 10 gives -2 and the first loop brings two in. At 0 neither loop runs.
  const long d = static_cast<long>(c->nest_ant.size()) - target;
  log_info(d);
  // Entries of dead ants move like living ones; only a living ant is told.
  for (long k = 0; k < -d && !c->fouragier_ant.empty(); ++k) {
    // Copied before the erase, which would leave another ant at the front. Taking from the front
    // and adding at the back lets repeated changes go round the ants.
    Ref<Ant_Brain> ant = c->fouragier_ant.front();
    c->fouragier_ant.erase(c->fouragier_ant.begin());
    if (Ant_Brain* brain = ant.get()) {
      // The caste is set before the reset, so that the brain starts over in its new role.
      brain->caste = 1;
      brain->reset_brain();
    }
    c->nest_ant.push_back(ant);
  }
  for (long k = 0; k < d && !c->nest_ant.empty(); ++k) {
    Ref<Ant_Brain> ant = c->nest_ant.front();
    c->nest_ant.erase(c->nest_ant.begin());
    if (Ant_Brain* brain = ant.get()) {
      brain->caste = 0;
      brain->reset_brain();
      // Sent off after the reset, so that the trip belongs to the fresh start. An ant that was at
      // work inside is thereby led to the way out.
      if (c->nest_entrance) brain->go_to(c->nest_entrance->position(), 3.0f);
    }
    c->fouragier_ant.push_back(ant);
  }
}

void Colony_Manager::got_to_start_scene() {
  // The record holds this game's save path and options, so it is removed before the start scene is
  // loaded.
  if (Object* record = scene().find("Game_Info", true)) destroy(*record);
  if (Engine* engine = scene().engine()) engine->load_scene(0);
}

}  // namespace fm
