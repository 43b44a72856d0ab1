#include "platform/core/layers.h"

#include <array>

#include "platform/core/log.h"

namespace fm {

namespace {
constexpr std::array<std::string_view, layers::count> names = [] {
  std::array<std::string_view, layers::count> table{};
  table[layers::default_layer] = "Default";
  table[layers::no_raycast] = "NoRaycast";
  table[layers::pheromone] = "pheromone";
  table[layers::surface] = "surface";
  table[layers::ants] = "ants";
  table[layers::nest] = "nest";
  table[layers::builder] = "builder";
  return table;
}();
}  // namespace

int layer_from_name(std::string_view name) {
  if (name.empty()) return -1;
  for (int i = 0; i < layers::count; ++i) {
    if (names[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::string_view layer_name(int layer) {
  return layer >= 0 && layer < layers::count ? names[static_cast<size_t>(layer)] : std::string_view{};
}

uint32_t layer_mask(std::initializer_list<std::string_view> layer_names) {
  uint32_t mask = 0;
  for (std::string_view name : layer_names) {
    int layer = layer_from_name(name);
    if (layer < 0) {
      log_warning("layer_mask: no layer is named '", name, "'");
      continue;
    }
    mask |= layers::bit(layer);
  }
  return mask;
}

}  // namespace fm
