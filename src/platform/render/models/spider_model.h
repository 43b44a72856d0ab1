#pragma once
#include <vector>

#include "platform/render/models/model_library.h"

namespace fm {

// A wolf spider on the ground at the origin, facing +z: a round abdomen
// behind a smaller head-body with eight eyes and fangs, and eight long
// jointed legs. It runs on a gait of alternating fours, rears its front
// legs for a blow and curls its legs up when dead.
void build_spider(const Animator* animator, bool detailed, std::vector<ModelPart>& out);

}  // namespace fm
