#pragma once

namespace fm {

class Scene;

// A service that lives beside a scene's objects (physics world, navigation,
// renderer state). The scene steps its systems at fixed points of the frame.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // After the components' fixed ticks of one step: step the simulation and
  // deliver its contacts.
  virtual void after_fixed_tick(float fixed_step) { (void)fixed_step; }
  // After the fixed steps, before the per-frame ticks: input that the
  // ticks read (interface clicks, the on-screen joystick) is settled here.
  virtual void before_tick(float frame_time) { (void)frame_time; }
  // After the per-frame ticks, before timed routines resume.
  virtual void after_tick(float frame_time) { (void)frame_time; }
  // At the end of the frame, after destroyed objects are gone.
  virtual void end_of_frame() {}
};

}  // namespace fm
