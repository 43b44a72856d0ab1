#include "platform/core/scene_link.h"

#include <string>

#include "platform/content/load_context.h"
#include "platform/content/type_builder.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace fm {

namespace {
// A link that leads nowhere would leave the player on its scene for ever.
// Templates and scenes no engine runs are checked when they are used.
void check_scene_exists(const int& build_index, LoadContext& context) {
  const Engine* engine = context.scene() ? context.scene()->engine() : nullptr;
  if (!engine || (build_index >= 0 && build_index < engine->build_list_size())) return;
  context.fail("there is no scene " + std::to_string(build_index) + " in the build list (" +
               std::to_string(engine->build_list_size()) + " scenes)");
}
}  // namespace

FM_COMPONENT(SceneLink) {
  type.field("build_index", &SceneLink::build_index, &check_scene_exists)
      .field("delay", &SceneLink::delay, in_range(-1, 3600))
      .operation("load", &SceneLink::load)
      .operation("quit", &SceneLink::quit);
}

void SceneLink::on_create() {
  if (delay >= 0.0f) start_routine(load_after_delay());
}

Routine SceneLink::load_after_delay() {
  co_await wait(delay);
  load();
}

void SceneLink::load() {
  if (Engine* engine = scene().engine()) {
    engine->load_scene(build_index);
  } else {
    log_warning("scene link on '", object().name, "': no engine runs this scene");
  }
}

void SceneLink::quit() {
  if (Engine* engine = scene().engine()) engine->quit();
}

}  // namespace fm
