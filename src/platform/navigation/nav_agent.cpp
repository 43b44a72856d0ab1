#include "platform/navigation/nav_agent.h"

#include "platform/navigation/navigation_link.h"
#include "platform/type_builder.h"

using fm::NavAgent;
using fm::NavigationLink;

FM_COMPONENT(NavAgent) {
  type.field("speed", &NavAgent::speed)
      .field("acceleration", &NavAgent::acceleration)
      .field("radius", &NavAgent::radius)
      .field("height", &NavAgent::height)
      .field("base_offset", &NavAgent::base_offset)
      .field("stopping_distance", &NavAgent::stopping_distance)
      .field("snap_distance", &NavAgent::snap_distance)
      .field("update_up_axis", &NavAgent::update_up_axis)
      .field("update_rotation", &NavAgent::update_rotation);
}

FM_COMPONENT(NavigationLink) {}
