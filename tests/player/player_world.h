#pragma once
#include <vector>

#include "brood/grabable_object.h"
#include "colony/ant_colony.h"
#include "platform/camera/camera.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/terrain/terrain.h"
#include "platform/terrain/terrain_collider.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/grabbable_panel.h"
#include "player/player_brain.h"
#include "player/player_movement.h"
#include "presentation/camera_follow.h"
#include "presentation/camera_manager.h"
#include "support/test_world.h"

namespace fm::testing {

// The game's own player template on a gentle slope of surface (rising 1 in
// 10 towards +z), with a colony, a small screen of the buttons and panels
// the player's brain drives, and the two player cameras. The player stands
// at `start`, facing +z, up the slope.
class PlayerWorld {
 public:
  // The ground at z 100 lies at (100 - 30) / 600 * 60 - 10 = -3, so the player starts 3 above it
  // and needs the constructor's last frames to come down.
  static constexpr glm::vec3 start{100.0f, 0.0f, 100.0f};
  static constexpr glm::vec4 sand{0.85f, 0.78f, 0.55f, 0.95f};

  PlayerWorld() : engine_(game_content_settings(data_.path(), 0.02f)) {
    Scene& s = scene();
    Object& ground = s.create("Terrain");
    ground.tag = "terrain";
    ground.set_position({0.0f, -10.0f, 30.0f});
    auto& terrain = ground.add_component<Terrain>();
    terrain.terrain_size = {600.0f, 60.0f, 600.0f};
    terrain.set_heights({0.0f, 0.0f, 60.0f, 60.0f}, 2);  // metres: 0 at z 30, 60 at z 630
    ground.add_component<TerrainCollider>();

    Object& colony_object = s.create("Colony");
    colony = &colony_object.add_component<AntColony>();
    colony->food_chamber = s.create("Food chamber", &colony_object);
    // Same z as the start and 30 further along x, so a walk to the chamber runs across the slope
    // rather than up it.
    colony->food_chamber->set_position({130.0f, 0.0f, 100.0f});

    Object& canvas = s.create("Screen");
    canvas.add_component<Canvas>();
    mandible = &button(canvas, "Mandible");
    mandible->object().add_component<Image>().color = sand;
    consume = &button(canvas, "Consume");
    interact = &button(canvas, "Interact");
    feed = &button(canvas, "Feed");
    fly = &button(canvas, "Fly");
    diggers = &button(canvas, "Call diggers");
    marker_button = &button(canvas, "Marker");
    egg = &s.create("Egg", &canvas);
    interact_panel = &s.create("Interact panel", &canvas);
    // All four lines carry the name "Line", so a lookup by name cannot tell them apart; use the
    // members filled here.
    for (Text** t : {&txt_health, &txt_enegy, &txt_caste, &txt_state}) *t = &text(*interact_panel, "Line");
    held_panel = &s.create("Held object", &canvas);
    held_text = &text(*held_panel, "Text");
    held_panel->add_component<Grabbable_Panel>().txt = held_text;
    death = &s.create("Death dialog", &canvas);
    info = &s.create("Info dialog", &canvas);
    info_text = &text(*info, "Text");
    body_panel = &s.create("Body panel", &canvas);

    Object& rig = s.create("Cameras");
    camera1 = &s.create("Player camera", &rig);
    camera1->add_component<Camera>();
    // Only the first camera gets a CameraFollow. Its target is set further down, once the player
    // exists.
    camera1->add_component<CameraFollow>().offsetPosition = {0.0f, 1.5f, -3.2f};
    camera2 = &s.create("Player camera 2", &rig);
    camera2->add_component<Camera>();
    cameras = &rig.add_component<Camera_Manager>();
    cameras->camera1 = camera1;
    cameras->camera2 = camera2;

    // The template pointer is dereferenced at once, so the game content must hold a template named
    // "player". The identity rotation is what makes it face +z.
    player = &s.instantiate(*engine_.templates().get("player"), start, glm::quat(1, 0, 0, 0));
    player->name = "player";
    brain = player->get_component<Player_Brain>();
    movement = player->get_component<Player_Movement>();
    // No frame has run yet, so the brain has its colony, widgets and cameras before its first
    // update. Keep new links above the frames call for the same reason.
    brain->colony = colony;
    brain->mandibel_button = mandible;
    brain->consume_button = consume;
    brain->interact_button = interact;
    brain->feed_button = feed;
    brain->fly_button = fly;
    brain->get_ants_for_grubing_button = diggers;
    brain->pheromon_button = marker_button;
    brain->btn_egg = egg;
    brain->intertact_panel = interact_panel;
    brain->txt_health = txt_health;
    brain->txt_enegy = txt_enegy;
    brain->txt_caste = txt_caste;
    brain->txt_state = txt_state;
    // This label has no member of its own; tests reach it through the brain.
    brain->interact_txt = &text(*interact_panel, "Follow label");
    brain->grabable_panel = held_panel;
    brain->die_diag = death;
    brain->info_dialog = info;
    brain->infodiagtxt = info_text;
    brain->chracter_change_panel = body_panel;
    brain->camera_manager = cameras;
    // The camera manager and the brain point at each other, so this half of the link has to wait
    // until both exist.
    cameras->player = brain;
    camera1->get_component<CameraFollow>()->target = player;
    frames(60);  // lands on the slope
  }

  Engine& engine() { return engine_; }
  Scene& scene() { return engine_.scene(); }
  void frames(int n) { engine_.run_frames(n); }
  void seconds(float s) { engine_.run_for(s); }
  // Places a template unrotated at exactly `at`, with no snapping to the slope. The ground height
  // is (z - 30) / 10 - 10, for example -3 at z 100. The name must be a known template, as the
  // result of the lookup is dereferenced.
  Object& make(const char* template_name, glm::vec3 at) {
    return scene().instantiate(*engine_.templates().get(template_name), at, glm::quat(1, 0, 0, 0));
  }
  // Offers `object` to the player's touch, as a contact would.
  void touch(Object& object) {
    // Calls the brain directly, without a physics step, so the object may be anywhere. An object
    // that has no Collider is passed over silently.
    if (auto* c = object.get_component<Collider>()) brain->handle_contact(*c);
  }

  AntColony* colony = nullptr;
  Object* player = nullptr;
  Player_Brain* brain = nullptr;
  Player_Movement* movement = nullptr;
  Button *mandible = nullptr, *consume = nullptr, *interact = nullptr, *feed = nullptr, *fly = nullptr,
         *diggers = nullptr, *marker_button = nullptr;
  Object *egg = nullptr, *interact_panel = nullptr, *held_panel = nullptr, *death = nullptr, *info = nullptr,
         *body_panel = nullptr;
  Text *txt_health = nullptr, *txt_enegy = nullptr, *txt_caste = nullptr, *txt_state = nullptr, *held_text = nullptr,
       *info_text = nullptr;
  Object *camera1 = nullptr, *camera2 = nullptr;
  Camera_Manager* cameras = nullptr;

 private:
  Button& button(Object& parent, const char* name) {
    Object& o = scene().create(name, &parent);
    auto& b = o.add_component<Button>();
    text(o, "Label");
    return b;
  }
  Text& text(Object& parent, const char* name) { return scene().create(name, &parent).add_component<Text>(); }

  // Declared before the engine because the engine is built from its path; members are also
  // destroyed in reverse, so the folder outlives the engine.
  TempFolder data_;
  Engine engine_;
};

}  // namespace fm::testing
