#include "gameflow/creator_panel.h"

#include "colony/ant_brain.h"
#include "colony/ant_colony.h"
#include "gameflow/data_manager.h"
#include "gameflow/loader.h"
#include "nest/nest_camer_mover.h"
#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace fm {

FM_COMPONENT(CreatorPanel) {
  type.field("data", &CreatorPanel::data)
      .field("loader", &CreatorPanel::loader)
      .field("colony", &CreatorPanel::colony)
      .operation("add_ant", &CreatorPanel::add_ant)
      .operation("add_ant_soldier", &CreatorPanel::add_ant_soldier)
      .operation("add_queen", &CreatorPanel::add_queen)
      .operation("add_male", &CreatorPanel::add_male)
      .operation("add_larva", &CreatorPanel::add_larva);
}

void CreatorPanel::on_create() {
  if (!data) data = scene().find_component<Data_Manager>(true);
  if (!loader) loader = scene().find_component<Loader>(true);
  if (!colony) colony = scene().find_component<AntColony>(true);
  if (!cam_mover) cam_mover = scene().find_component<Nest_Camer_Mover>(true);
  show_buttons(false);
  start_routine(remove_unless_sandbox());
}

Routine CreatorPanel::remove_unless_sandbox() {
  co_await wait(2.0f);
  if (!data || data->is_sandbox_mode == 0) {
    destroy(object());
    co_return;
  }
  show_buttons(true);
}

void CreatorPanel::show_buttons(bool shown) {
  for (Object* button : object().children()) button->set_active(shown);
}

Object* CreatorPanel::current_marker() const {
  const Nest_Camer_Mover* mover = cam_mover.get();
  return mover ? mover->current_marker.get() : nullptr;
}

void CreatorPanel::add(Object* kind, int caste, std::vector<Ref<Ant_Brain>>& list) {
  Object* marker = current_marker();
  if (!marker || !kind) return;
  Object& ant = scene().instantiate(*kind);
  ant.set_position(marker->position());
  if (Ant_Brain* brain = ant.get_component<Ant_Brain>()) {
    brain->caste = caste;
    // Entered in the list before it starts updating, so that the colony knows the ant by the time
    // its brain runs.
    list.emplace_back(brain);
    brain->is_updating = true;
  }
}

void CreatorPanel::add_ant() {
  if (loader && colony) add(loader->pregab_ant.get(), 1, colony->nest_ant);
}
void CreatorPanel::add_ant_soldier() {
  if (loader && colony) add(loader->prefab_soldier.get(), 0, colony->fouragier_ant);
}
// Code 1 is that of the nest workers; it is the list she joins that keeps an added queen out of
// their count.
void CreatorPanel::add_queen() {
  if (loader && colony) add(loader->pregab_queen.get(), 1, colony->queen_ant);
}
void CreatorPanel::add_male() {
  if (loader && colony) add(loader->prefab_male.get(), 1, colony->male_ant);
}

}  // namespace fm
