#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace fm {

// The 32 object layers. Cameras cull by them and ray casts filter by them;
// content names them. The numbers the game compares are fixed here.
namespace layers {
constexpr int count = 32;
constexpr int default_layer = 0;
constexpr int no_raycast = 2;  // not hit by ray casts with the default mask
constexpr int pheromone = 8;   // trail markers
constexpr int nest = 9;        // the nest's caves: what a tap in the nest view selects, and
                               // what the nest camera shows only for the nest
constexpr int surface = 11;    // surface content, hidden underground
constexpr int ants = 12;       // what a screen tap can select
constexpr int builder = 14;    // build markers in the nest view

constexpr uint32_t all = 0xffffffffu;
constexpr uint32_t default_raycast_mask = all & ~(1u << no_raycast);

constexpr uint32_t bit(int layer) { return layer >= 0 && layer < count ? 1u << layer : 0u; }
}  // namespace layers

// The layer with this name, or -1 if no layer has it.
int layer_from_name(std::string_view name);
// The name of a layer, or "" for an unnamed one.
std::string_view layer_name(int layer);
// A mask of the named layers; unknown names add nothing and are logged.
uint32_t layer_mask(std::initializer_list<std::string_view> names);

}  // namespace fm
