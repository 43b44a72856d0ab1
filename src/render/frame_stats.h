#pragma once
#include "render/renderer.h"

namespace fm {

// Time one frame took, in milliseconds, split as the statistics show it.
struct FrameStats {
  double frame_ms = 0.0;       // the whole engine frame, drawing included
  double simulation_ms = 0.0;  // everything but the drawing
  double drawing_ms = 0.0;     // scene, interface and overlay
  RenderStats render;          // draw calls include the interface's
};

}  // namespace fm
