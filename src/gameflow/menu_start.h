#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Scene_Manager;
class UI_Controller;

// The menu scene's start-up: finds the "Game_Info" record that survives
// scene loads, or makes it, and hands it to the menu's components.
class MenuStart : public Component {
 public:
  Ref<UI_Controller> ui;
  Ref<Scene_Manager> scene_manager;

  void on_create() override;
};

}  // namespace fm
