#include "nest/nest_map_dots.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include "colony/ant_brain.h"
#include "colony/ant_colony.h"
#include "platform/camera/camera.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/graphics/model_renderer.h"

namespace fm {

namespace {
constexpr float nest_region_z = 29.0f;  // the nest and what lies under the hill
constexpr float above_floor = 1.2f;     // over the ant's back, under the cave's roofline
constexpr float ant_pixels = 12.0f;
constexpr float queen_pixels = 22.0f;
constexpr float brood_pixels = 9.0f;
constexpr float player_pixels = 26.0f;
constexpr float under_hill_gain = 3.0f;
const glm::vec4 worker_color{1.0f, 0.95f, 0.8f, 1.0f};
const glm::vec4 forager_color{1.0f, 0.6f, 0.2f, 1.0f};
const glm::vec4 queen_color{1.0f, 0.3f, 0.85f, 1.0f};
const glm::vec4 brood_color{0.85f, 1.0f, 1.0f, 1.0f};
const glm::vec4 player_color{0.2f, 1.0f, 0.3f, 1.0f};

bool in_nest(const Object& o) { return o.position().z <= nest_region_z && !o.is_destroy_requested(); }
}  // namespace

void NestMapDots::add(Scene& scene, const Object& dot, Object* target, glm::vec4 color, float pixels) {
  if (!target || !in_nest(*target)) return;
  Object& marker = scene.instantiate(dot);
  // Under the hill only the ambient light reaches a model: a dot is drawn
  // that many times brighter than its colour, to read as that colour.
  if (auto* model = marker.get_component<ModelRenderer>())
    model->color = glm::vec4(glm::vec3(color) * under_hill_gain, color.w);
  dots_.push_back({Ref<Object>(&marker), Ref<Object>(target), pixels});
}

void NestMapDots::show(Scene& scene, const Object& dot, AntColony* colony, const Camera& camera) {
  hide();
  if (colony) {
    for (const Ref<Ant_Brain>& ant : colony->nest_ant)
      add(scene, dot, ant ? &ant->object() : nullptr, worker_color, ant_pixels);
    for (const Ref<Ant_Brain>& ant : colony->fouragier_ant)
      add(scene, dot, ant ? &ant->object() : nullptr, forager_color, ant_pixels);
    for (const auto* castes : {&colony->queen_ant, &colony->male_ant}) {
      for (const Ref<Ant_Brain>& ant : *castes)
        add(scene, dot, ant ? &ant->object() : nullptr, queen_color, ant_pixels);
    }
    add(scene, dot, colony->ant_queen.get(), queen_color, queen_pixels);
    for (const Ref<Object>& larva : colony->larva) add(scene, dot, larva.get(), brood_color, brood_pixels);
  }
  for (Object* egg : scene.find_all_with_tag("egg")) add(scene, dot, egg, brood_color, brood_pixels);
  add(scene, dot, scene.find("player"), player_color, player_pixels);
  update(camera);
}

void NestMapDots::update(const Camera& camera) {
  const glm::vec3 eye = camera.object().position();
  const float screen_height = std::max(camera.screen_size().y, 1.0f);
  const float spread = 2.0f * std::tan(glm::radians(camera.field_of_view) * 0.5f) / screen_height;
  for (Dot& d : dots_) {
    Object* marker = d.marker.get();
    Object* target = d.target.get();
    if (!marker) continue;
    marker->set_active(target && in_nest(*target));
    if (!target) continue;
    const glm::vec3 at = target->position() + glm::vec3(0.0f, above_floor, 0.0f);
    // Metres per pixel where the dot lies, times the pixels it should cover.
    const float width = std::max(glm::distance(eye, at), 1.0f) * spread * d.pixels;
    marker->set_position(at);
    marker->set_local_scale({width, width * 0.3f, width});
  }
}

void NestMapDots::hide() {
  for (Dot& d : dots_) {
    if (Object* marker = d.marker.get()) destroy(*marker);
  }
  dots_.clear();
}

}  // namespace fm
