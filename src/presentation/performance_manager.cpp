#include "presentation/performance_manager.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "platform/camera/camera.h"
#include "platform/content/type_builder.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/storage/preferences.h"
#include "platform/terrain/terrain.h"
#include "platform/ui/slider.h"
#include "presentation/camera_manager.h"

namespace fm {

FM_COMPONENT(Performance_manager) {
  type.field("terrain", &Performance_manager::terrain)
      .field("Camera_Manager", &Performance_manager::Camera_Manager)
      .field("Silder_destnity", &Performance_manager::Silder_destnity)
      .field("Silder_renderdist", &Performance_manager::Silder_renderdist)
      .field("Silder_viewdist", &Performance_manager::Silder_viewdist)
      .field("Silder_res", &Performance_manager::Silder_res)
      .field("quliaty_mode", &Performance_manager::quliaty_mode)
      .operation("quality_low", &Performance_manager::quality_low)
      .operation("quality_medium", &Performance_manager::quality_medium)
      .operation("quality_high", &Performance_manager::quality_high)
      .operation("quality_ultra", &Performance_manager::quality_ultra)
      .operation("set_settings", &Performance_manager::set_settings);
}

namespace {

// One row of numbers per quality mode. The first three distances and the level have a slider each;
// `trees` has none, so it takes effect only when a preset is applied directly. Medium, for
// example, gives base map 33, billboards 33, view 100, trees 60 and level 0.
struct Preset {
  float basemap, billboard, view, trees;
  int level;
};
// Low, medium, high, ultra.
constexpr std::array<Preset, 4> presets = {{
    {0, 33, 50, 33, 0},
    {33, 33, 100, 60, 0},
    {90, 50, 120, 60, 0},
    {100, 100, 200, 100, 5},
}};

// Guards the index into `presets`; any mode from the content or the store has to pass it first.
bool is_preset(int mode) { return mode >= 0 && mode < static_cast<int>(presets.size()); }

Preferences* preferences_of(Scene& scene) { return scene.engine() ? &scene.engine()->preferences() : nullptr; }

// A stored float, or `fallback` (with a warning) when it is of another type
// or outside what its slider can show.
float stored_float(const Preferences& store, const char* key, float absent, float fallback, const Slider* slider) {
  if (!store.has_key(key)) return absent;
  const float value = store.get_float(key, std::numeric_limits<float>::quiet_NaN());
  const bool in_range = !slider || (value >= slider->min_value && value <= slider->max_value);
  if (std::isnan(value) || !in_range) {
    log_warning("graphics settings: the stored \"", key, "\" is not a usable number; the preset's ", fallback,
                " is used");
    return fallback;
  }
  return value;
}

void show(Slider* slider, float value) {
  if (slider) slider->set_value_quietly(value);
}
float read(const Slider* slider, float fallback) { return slider ? slider->value : fallback; }

}  // namespace

void Performance_manager::on_create() {
  // Loading comes first, so the level logged below is the one in force after the preset was
  // applied.
  load_graphic_settings();
  if (Engine* engine = scene().engine()) log_info("quality level ", engine->quality_level());
}

void Performance_manager::quality_low() {
  quliaty_mode = 0;
  // Passing true moves the sliders and nothing else; the choice takes effect and is stored when
  // set_settings runs.
  set_quality_mode(true);
}
void Performance_manager::quality_medium() {
  quliaty_mode = 1;
  set_quality_mode(true);
}
void Performance_manager::quality_high() {
  quliaty_mode = 2;
  set_quality_mode(true);
}
void Performance_manager::quality_ultra() {
  quliaty_mode = 3;
  set_quality_mode(true);
}

void Performance_manager::set_quality_mode(bool onlyslider) {
  // The mode is also a content field and can hold any int; one outside 0 to 3 leaves everything as
  // it was.
  if (!is_preset(quliaty_mode)) return;
  const Preset& p = presets[static_cast<size_t>(quliaty_mode)];
  set_terrain_parameters(p.basemap, p.billboard, p.view, true, p.trees, p.level, onlyslider);
}

void Performance_manager::set_terrain_parameters(float basemap_dist, float billboard_start, float view_dist,
                                                 bool drawtrees, float treedistance, int qualiyt_level, bool sliders) {
  if (sliders) {
    show(Silder_viewdist.get(), view_dist);
    show(Silder_renderdist.get(), basemap_dist);
    show(Silder_destnity.get(), billboard_start);
    show(Silder_res.get(), static_cast<float>(qualiyt_level));
    return;
  }
  if (!terrain || !Camera_Manager) return;
  terrain->basemap_distance = basemap_dist;
  terrain->tree_billboard_distance = billboard_start;
  terrain->draw_trees = drawtrees;
  terrain->tree_distance = treedistance;
  for (Camera* camera : cameras()) camera->far_clip = view_dist;
  Engine* engine = scene().engine();
  if (engine && engine->quality_level() != qualiyt_level && !engine->set_quality_level(qualiyt_level)) {
    log_info("graphics settings: quality level ", engine->quality_level(), " was asked for at start and stays");
  }
}

void Performance_manager::load_graphic_settings() {
  Preferences* store = preferences_of(scene());
  if (!store) return;
  // A missing key means low, without a warning. The default of -1 makes a key that cannot be read
  // as an int fail the preset test below, which warns and also ends at low.
  int mode = store->has_key("quality_mode") ? store->get_int("quality_mode", -1) : 0;
  if (!is_preset(mode)) {
    log_warning("graphics settings: the stored \"quality_mode\" is not a preset (0 to 3); low is used");
    mode = 0;
  }
  quliaty_mode = mode;
  const Preset& p = presets[static_cast<size_t>(mode)];
  // With mode 2, a slider from 0 to 100 and a stored density of 250, the value is out of range, so
  // the slider shows the preset's 50.
  const float density = stored_float(*store, "density", 33.0f, p.billboard, Silder_destnity.get());
  const float viewdist = stored_float(*store, "viewdist", 50.0f, p.view, Silder_viewdist.get());
  const float renderdist = stored_float(*store, "renderdist", 0.0f, p.basemap, Silder_renderdist.get());
  const float shadow = stored_float(*store, "shadow", 0.0f, 0.0f, Silder_res.get());
  (void)store->get_int("quality", 0);  // stored on apply, read and not used
  show(Silder_viewdist.get(), viewdist);
  show(Silder_renderdist.get(), renderdist);
  show(Silder_destnity.get(), density);
  show(Silder_res.get(), shadow);
  // Passing false applies the preset's own numbers and leaves the sliders just filled alone. With
  // mode 1 and a stored viewdist of 80, the slider shows 80 while the cameras get 100.
  set_quality_mode(false);
}

void Performance_manager::set_settings() {
  Preferences* store = preferences_of(scene());
  Engine* engine = scene().engine();
  const float density = read(Silder_destnity.get(), 33.0f);
  const float viewdist = read(Silder_viewdist.get(), 50.0f);
  const float renderdist = read(Silder_renderdist.get(), 0.0f);
  // Without a quality slider the level in force stays.
  const int level =
      Silder_res ? static_cast<int>(std::trunc(Silder_res->value)) : (engine ? engine->quality_level() : 0);
  if (store) {
    store->set_float("density", density);
    store->set_float("viewdist", viewdist);
    store->set_float("renderdist", renderdist);
    store->set_int("quality", engine ? engine->quality_level() : 0);
    store->set_float("shadow", 0.0f);
    store->set_int("quality_mode", quliaty_mode);
    if (!store->commit()) log_warning("graphics settings: the settings could not be written");
  }
  if (terrain) set_terrain_parameters(renderdist, density, viewdist, true, terrain->tree_distance, level, false);
}

std::vector<Camera*> Performance_manager::cameras() const {
  std::vector<Camera*> out;
  if (!Camera_Manager) return out;
  // Whether a camera is active plays no part, so the hidden one gets the same far distance and a
  // switch does not change it. The nest camera is left out, and a camera object without a Camera
  // component is skipped.
  for (const Ref<Object>& camera : {Camera_Manager->camera1, Camera_Manager->camera2}) {
    if (Camera* view = camera ? camera->get_component<Camera>() : nullptr) out.push_back(view);
  }
  return out;
}

}  // namespace fm
