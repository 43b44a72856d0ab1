#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "nest/nest_map_dots.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class AntColony;
class Build_Panel;
class Button;
class Camera;
class Text;

// The nest view: the nest camera looking down on the nest as a map. While
// it is open, dragging pans it (at most 100 m from where it was opened),
// pinching zooms it, two labelled markers show the queen and the food
// chamber, and a tap on a cave selects it: the selected cave can become the
// queen's place or the food chamber, or, if it is an end cave, be deleted.
// A tap on a build marker opens the build panel. On the desktop the mouse
// drags and its wheel zooms. Dots mark the ants, the queen, the brood and
// the player's own ant. The camera rig calls prepare_mover() each time it
// shows or hides the camera.
class Nest_Camer_Mover : public Component {
 public:
  glm::vec3 start_pos{0.0f};  // where the view was opened; the middle of the pan limit
  Ref<Camera> camera_my;
  bool is_moving = false;   // the view is open
  float zoom_speed = 0.3f;  // degrees of field of view per pixel of pinch
  Ref<Object> marker;       // template of the three markers
  Ref<Object> target_queen;
  Ref<Object> target_larva;
  Ref<Text> label_queen;
  Ref<Text> label_larva;
  Ref<Object> current_marker;  // the selection marker
  Ref<Object> current_selcted_chamber;
  glm::vec3 current_hit_pos{0.0f};
  Ref<Button> btn_delte;
  Ref<AntColony> colony;
  Ref<Build_Panel> build_panel;
  Ref<Object> map_dot;  // template of the dots over what lives in the nest
  int is_sandbox = 0;   // the game's sandbox flag, read whenever the view needs it

  void on_create() override;
  void tick() override;

  void prepare_mover();
  void set_marker_pos();
  bool check_pos_limits(glm::vec3 new_pos) const;
  void move_right();
  void move_left();
  void move_up();
  void move_down();
  void zoom_in();
  void zoom_out();
  void remove_marker();
  void resetnestchmaber();
  void resetqueen();
  void delete_chamber();  // "delete" in content
  bool is_end_chamber() const;
  void update_label_pos();

  // One tap at a screen point (pixels, bottom-left), as the tick handles it.
  void tap(glm::vec2 screen);
  // One frame of two fingers: their positions and movements since the last frame.
  void pinch(glm::vec2 p0, glm::vec2 m0, glm::vec2 p1, glm::vec2 m1);
  // One frame of a drag (a finger, or the mouse with its button held): the
  // pointer's movement in pixels; the camera moves at its fixed speed.
  void drag(glm::vec2 movement);
  // The mouse wheel's clicks this frame: up narrows the view, as fingers
  // moving apart do.
  void wheel(float clicks);

 private:
  void read_sandbox_flag();
  void move_by(glm::vec3 step);
  void select(Object& cave, const Object& piece);
  void show_labels(bool shown);
  NestMapDots dots_;
};

}  // namespace fm
