#include "platform/scene_link.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/type_builder.h"

namespace fm {

FM_COMPONENT(SceneLink) {
  type.field("build_index", &SceneLink::build_index)
      .field("delay", &SceneLink::delay)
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
