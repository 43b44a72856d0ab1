#pragma once
#include <array>
#include <string_view>

namespace fm {

// What one of the project's quality levels asks of the renderer. The
// graphics settings pick a level by index; the renderer reads it every
// frame, so a change shows at once.
struct QualityLevel {
  std::string_view name;
  int shadow_map_size = 0;        // texels per side; 0: no sun shadows
  float shadow_distance = 0.0f;   // metres in front of the camera that cast and take shadows
  int multisamples = 0;           // anti-aliasing samples per pixel; 0 or 1: none
  float grass_density = 0.0f;     // blades per square metre near the camera
  float grass_distance = 0.0f;    // metres; no blades beyond
  bool ground_detail = false;     // speckled soil and grass shading on the terrain
  float detail_distance = 25.0f;  // models further than this (times their size) lose their small parts
};

// The project's levels 0 to 5. Level 0 is the everyday level that the low,
// medium and high presets use, so it keeps shadows and smooth edges; level
// 1 is the fastest for weak machines; 2 to 5 grow to the ultra preset's.
class QualityLevels {
 public:
  static constexpr int count = 6;
  static const QualityLevel& at(int level);
  static int clamp(int level) { return level < 0 ? 0 : level >= count ? count - 1 : level; }
};

}  // namespace fm
