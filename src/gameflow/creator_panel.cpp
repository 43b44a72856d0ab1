#include "gameflow/creator_panel.h"

#include "colony/ant_brain.h"
#include "colony/ant_colony.h"
#include "gameflow/data_manager.h"
#include "gameflow/loader.h"
#include "platform/content/component_type.h"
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
  if (!cam_mover) {
    if (const ComponentType* type = ComponentRegistry::instance().find("Nest_Camer_Mover")) {
      scene().for_each_object([&](Object& o) {
        if (!cam_mover) cam_mover = o.find_component(*type);
      });
    }
  }
  start_routine(remove_unless_sandbox());
}

Routine CreatorPanel::remove_unless_sandbox() {
  co_await wait(2.0f);
  if (!data || data->is_sandbox_mode == 0) destroy(object());
}

// The nest view's marker, read through its registered field, so that the
// creator needs nothing of the nest view but the name of that field.
Object* CreatorPanel::current_marker() const {
  Component* mover = cam_mover.get();
  const ComponentType* type = mover ? ComponentRegistry::instance().find("Nest_Camer_Mover") : nullptr;
  const FieldInfo* field = type ? type->field("current_marker") : nullptr;
  if (!field) return nullptr;
  const nlohmann::json path = field->write(*mover);
  return path.is_string() ? scene().find(path.get<std::string>(), true) : nullptr;
}

void CreatorPanel::add(Object* kind, int caste, std::vector<Ref<Ant_Brain>>& list) {
  Object* marker = current_marker();
  if (!marker || !kind) return;
  Object& ant = scene().instantiate(*kind);
  ant.set_position(marker->position());
  if (Ant_Brain* brain = ant.get_component<Ant_Brain>()) {
    brain->caste = caste;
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
void CreatorPanel::add_queen() {
  if (loader && colony) add(loader->pregab_queen.get(), 1, colony->queen_ant);
}
void CreatorPanel::add_male() {
  if (loader && colony) add(loader->prefab_male.get(), 1, colony->male_ant);
}

}  // namespace fm
