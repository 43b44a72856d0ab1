#pragma once
#include "platform/render/renderer.h"

namespace fm {

// Time one frame took, in milliseconds, split as the statistics show it.
struct FrameStats {
  double frame_ms = 0.0;         // the whole frame: simulation, drawing and presentation
  double simulation_ms = 0.0;    // the engine's frame less its drawing: game logic, physics, navigation
  double drawing_ms = 0.0;       // issuing the scene, interface and overlay to the driver
  double presentation_ms = 0.0;  // copying the picture to the window and the buffer swap, where
                                 // the driver does the work queued above and vsync waits
  RenderStats render;            // draw calls include the interface's
};

}  // namespace fm
