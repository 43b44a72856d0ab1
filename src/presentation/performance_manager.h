#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Camera;
class Camera_Manager;
class Slider;
class Terrain;

// The graphics settings screen: four presets move four sliders, apply
// stores them and sets the terrain's drawing distances, the cameras' far
// distance and the engine's quality level. At start the stored sliders are
// shown and the stored preset is applied.
class Performance_manager : public Component {
 public:
  Ref<Terrain> terrain;
  // The camera rig: its two player cameras get the far distance.
  Ref<fm::Camera_Manager> Camera_Manager;
  Ref<Slider> Silder_destnity;    // tree billboard start distance, "density"
  Ref<Slider> Silder_renderdist;  // terrain base-map distance, "renderdist"
  Ref<Slider> Silder_viewdist;    // camera far distance, "viewdist"
  Ref<Slider> Silder_res;         // engine quality level; may be absent
  int quliaty_mode = 0;           // current preset, 0 low to 3 ultra

  void on_create() override;

  void quality_low();
  void quality_medium();
  void quality_high();
  void quality_ultra();
  void set_settings();
  void load_graphic_settings();
  void set_quality_mode(bool onlyslider);
  void set_terrain_parameters(float basemap_dist, float billboard_start, float view_dist, bool drawtrees,
                              float treedistance, int qualiyt_level, bool sliders);

 private:
  std::vector<Camera*> cameras() const;
};

}  // namespace fm
