#pragma once
#include <string>

namespace fm {

class Scene;

// Views the command line can open the game scene in, for screenshots and
// for looking at the nest: "nest" (the nest view, as the player opens it
// from inside the nest, pinched in on the queen and the food chamber),
// "brood" (the same, pinched in all the way on the queen and her brood),
// "mouth" (the surface camera on the hill's mouth)
// and "chamber" (the surface camera inside the queen chamber), "insect"
// (the surface camera a few metres from the busiest carcass or a living
// insect).
bool is_known_view(const std::string& view);
// Whether a screenshot keeps the view on its subject frame by frame.
bool view_follows(const std::string& view);
// When a run in `view` should take up its pose: once the colony is there.
constexpr double view_pose_time = 2.0;
// Places the cameras for `view`; false (and a logged reason) when the scene
// lacks what the view needs.
bool pose_view(Scene& scene, const std::string& view);

}  // namespace fm
