#include "platform/navigation/nav_agent.h"

#include "platform/content/type_builder.h"
#include "platform/navigation/navigation_link.h"

using fm::NavAgent;
using fm::NavigationLink;

using fm::in_range;
FM_COMPONENT(NavAgent) {
  // Radius and height may be zero here; NavigationWorld raises them to 0.01 when it hands them to
  // the crowd.
  type.field("speed", &NavAgent::speed, in_range(0, 1000))
      .field("acceleration", &NavAgent::acceleration, in_range(0, 1e4))
      .field("radius", &NavAgent::radius, in_range(0, 100))
      .field("height", &NavAgent::height, in_range(0, 100))
      .field("base_offset", &NavAgent::base_offset, in_range(-100, 100))
      .field("stopping_distance", &NavAgent::stopping_distance, in_range(0, 1e4))
      .field("snap_distance", &NavAgent::snap_distance, in_range(0, 1e4))
      .field("update_up_axis", &NavAgent::update_up_axis)
      .field("update_rotation", &NavAgent::update_rotation);
}

// A link has nothing to set: its presence and its enabled state do the work.
FM_COMPONENT(NavigationLink) {}
