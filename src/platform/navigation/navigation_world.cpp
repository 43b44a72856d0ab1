#include "platform/navigation/navigation_world.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation_link.h"
#include "platform/navigation/navigation_world_impl.h"

namespace fm {

using navigation_detail::to_vec;
using navigation_detail::v3;
using navigation_detail::walkable_flag;

namespace {

// Limits both the polygons and the corners of one path query. A path through more polygons is cut
// off and reported as partial.
constexpr int max_path = 512;

}  // namespace

// --- queries ------------------------------------------------------------------

dtPolyRef NavigationWorld::Impl::nearest(const glm::vec3& p, const glm::vec3& half, glm::vec3& out) const {
  if (!mesh) return 0;
  dtPolyRef ref = 0;
  float nearest_point[3];
  if (dtStatusFailed(query->findNearestPoly(v3(p), v3(half), &filter, &ref, nearest_point)) || !ref) return 0;
  out = to_vec(nearest_point);
  return ref;
}

dtPolyRef NavigationWorld::Impl::nearest_within(const glm::vec3& p, float distance, glm::vec3& out) const {
  const float d = std::max(distance, 0.01f);
  glm::vec3 found;
  const dtPolyRef ref = nearest(p, glm::vec3(d), found);
  if (!ref || glm::length(found - p) > d) return 0;
  out = found;
  return ref;
}

// --- the crowd ------------------------------------------------------------------

void NavigationWorld::Impl::reset_crowd() {
  std::vector<int> present;
  for (size_t i = 0; i < agents.size(); ++i) {
    if (agents[i].agent && agents[i].crowd_index >= 0) present.push_back(int(i));
  }
  dtFreeCrowd(crowd);
  crowd = nullptr;
  if (!mesh) return;
  crowd_capacity = std::max(crowd_capacity, 64);
  while (crowd_capacity < int(agents.size())) crowd_capacity *= 2;
  crowd = dtAllocCrowd();
  float largest_radius = settings.agent_radius;
  for (const AgentSlot& a : agents) {
    if (a.agent) largest_radius = std::max(largest_radius, a.agent->radius);
  }
  crowd->init(crowd_capacity, std::max(largest_radius, 0.1f) * 2.0f, mesh);
  dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 1;
  crowd->setObstacleAvoidanceParams(0, &avoidance);
  for (int i : present) {
    AgentSlot& a = agents[size_t(i)];
    a.crowd_index = -1;
    place_agent(a, a.written - glm::vec3(0, a.agent->base_offset, 0), 1.0f);
  }
}

dtCrowdAgentParams NavigationWorld::Impl::params_of(const NavAgent& agent) const {
  dtCrowdAgentParams p{};
  p.radius = std::max(agent.radius, 0.01f);
  p.height = std::max(agent.height, 0.01f);
  p.maxAcceleration = std::max(agent.acceleration, 0.0f);
  p.maxSpeed = std::max(agent.speed, 0.0f);
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 0;
  return p;
}

void NavigationWorld::Impl::remember_params(AgentSlot& a) {
  a.speed = a.agent->speed;
  a.radius = a.agent->radius;
  a.acceleration = a.agent->acceleration;
  a.height = a.agent->height;
}

// Puts the agent into the crowd at the mesh point nearest to `at`.
bool NavigationWorld::Impl::place_agent(AgentSlot& a, const glm::vec3& at, float snap) {
  if (a.crowd_index >= 0) {
    crowd->removeAgent(a.crowd_index);
    a.crowd_index = -1;
  }
  a.on_mesh = false;
  a.requested = false;
  if (!crowd) return false;
  glm::vec3 point;
  if (!nearest_within(at, snap, point)) return false;
  if (active_agents() >= crowd_capacity) {
    crowd_capacity *= 2;
    reset_crowd();
  }
  const dtCrowdAgentParams p = params_of(*a.agent);
  a.crowd_index = crowd->addAgent(v3(point), &p);
  if (a.crowd_index < 0) return false;
  remember_params(a);
  a.on_mesh = true;
  write_object(a, point);
  if (a.agent->has_destination_) request_target(a);
  return true;
}

int NavigationWorld::Impl::active_agents() const {
  int n = 0;
  for (const AgentSlot& a : agents) n += a.crowd_index >= 0;
  return n;
}

bool NavigationWorld::Impl::request_target(AgentSlot& a) {
  NavAgent& agent = *a.agent;
  a.requested = false;
  a.path_known = PathStatus::none;
  glm::vec3 point;
  const dtPolyRef ref = nearest_within(agent.destination_, 2.0f, point);
  if (!ref) {
    a.path_start = a.path_end = 0;
    crowd->resetMoveTarget(a.crowd_index);
    return false;
  }
  const dtCrowdAgent* ca = crowd->getAgent(a.crowd_index);
  a.path_start = ca->corridor.getFirstPoly();
  a.path_from = to_vec(ca->npos);
  a.path_end = ref;
  a.path_to = point;
  if (agent.stopped_) {
    const float zero[3] = {0, 0, 0};
    crowd->requestMoveVelocity(a.crowd_index, zero);
  } else {
    crowd->requestMoveTarget(a.crowd_index, ref, v3(point));
  }
  a.requested = true;
  a.requested_stopped = agent.stopped_;
  a.mesh_version = mesh_version;
  return true;
}

// The crowd still works on what was last asked for this agent: the same
// destination, the same stopped flag, on the same tiles, and neither
// arrived (held still) nor given up.
bool NavigationWorld::Impl::request_stands(const AgentSlot& a) const {
  if (!a.requested || a.requested_stopped != a.agent->stopped_ || a.mesh_version != mesh_version) return false;
  const unsigned char state = crowd->getAgent(a.crowd_index)->targetState;
  if (a.requested_stopped) return state == DT_CROWDAGENT_TARGET_VELOCITY;
  return state != DT_CROWDAGENT_TARGET_NONE && state != DT_CROWDAGENT_TARGET_FAILED &&
         state != DT_CROWDAGENT_TARGET_VELOCITY;
}

bool NavigationWorld::Impl::path_complete(const AgentSlot& a) const {
  if (a.path_known == PathStatus::none) {
    a.path_known = path_between(a.path_start, a.path_from, a.path_end, a.path_to) == PathStatus::complete
                       ? PathStatus::complete
                       : PathStatus::partial;
  }
  return a.path_known == PathStatus::complete;
}

PathStatus NavigationWorld::Impl::path_between(dtPolyRef start, const glm::vec3& from, dtPolyRef end,
                                               const glm::vec3& to, std::vector<glm::vec3>* corners) const {
  if (!start || !end) return PathStatus::none;
  dtPolyRef path[max_path];
  int count = 0;
  const dtStatus status = query->findPath(start, end, v3(from), v3(to), &filter, path, &count, max_path);
  if (dtStatusFailed(status) || count == 0) return PathStatus::none;
  const bool complete = path[count - 1] == end && !dtStatusDetail(status, DT_PARTIAL_RESULT);
  if (corners) {
    corners->clear();
    float straight[max_path * 3];
    int n = 0;
    glm::vec3 goal = to;
    if (!complete) {
      float closest[3];
      query->closestPointOnPoly(path[count - 1], v3(to), closest, nullptr);
      goal = to_vec(closest);
    }
    query->findStraightPath(v3(from), v3(goal), path, count, straight, nullptr, nullptr, &n, max_path);
    for (int i = 0; i < n; ++i) corners->push_back(to_vec(&straight[i * 3]));
  }
  return complete ? PathStatus::complete : PathStatus::partial;
}

void NavigationWorld::Impl::write_object(AgentSlot& a, const glm::vec3& feet) {
  Object& o = a.agent->object();
  a.written = feet + glm::vec3(0, a.agent->base_offset, 0);
  o.set_position(a.written);
}

// The crowd's surface move looks for the polygon under the end of a step;
// a step that ends in the hair's breadth between two tiles' shared edge
// finds none and is slid to the nearest wall of the polygons it looked at,
// which on open ground may be metres away. No agent of the crowd moves
// farther in a frame than its speed and a push from its neighbours take it.
bool NavigationWorld::Impl::slipped(const AgentSlot& a, const glm::vec3& feet, float dt) const {
  const glm::vec3 from = a.written - glm::vec3(0, a.agent->base_offset, 0);
  const float reach = a.agent->speed * dt + 2.0f * a.agent->radius + 0.1f;
  return glm::length(glm::vec2(feet.x - from.x, feet.z - from.z)) > reach;
}

// A slipped step is walked again along a ray, which sees the shared edge
// for what it is, and the agent is put where the ray ends.
void NavigationWorld::Impl::step_along_ray(AgentSlot& a, const glm::vec3& step) {
  const glm::vec3 from = a.written - glm::vec3(0, a.agent->base_offset, 0);
  glm::vec3 start;
  glm::vec3 to = from;
  if (const dtPolyRef ref = nearest_within(from, 0.5f, start)) {
    float t = 0.0f;
    float normal[3];
    dtPolyRef visited[16];
    int count = 0;
    const glm::vec3 end = start + step;
    query->raycast(ref, v3(start), v3(end), &filter, &t, normal, visited, &count, 16);
    to = t >= 1.0f ? end : start + step * (t * 0.9f);
  }
  if (!place_agent(a, to, 0.5f)) place_agent(a, from, 0.5f);
}

void NavigationWorld::Impl::move_agents(float dt) {
  if (!crowd) return;
  for (AgentSlot& a : agents) {
    if (!a.agent) continue;
    NavAgent& agent = *a.agent;
    const bool wanted = agent.is_active_and_enabled();
    if (!wanted) {
      if (a.crowd_index >= 0) crowd->removeAgent(a.crowd_index);
      a.crowd_index = -1;
      a.on_mesh = false;
      a.was_enabled = false;
      continue;
    }
    const bool just_enabled = !a.was_enabled;
    a.was_enabled = true;
    if (a.crowd_index < 0) {
      // Enabling looks for the mesh nearby, once; off it the agent waits.
      if (just_enabled &&
          !place_agent(a, agent.object().position() - glm::vec3(0, agent.base_offset, 0), agent.snap_distance) &&
          !a.warned_off_mesh) {
        a.warned_off_mesh = true;
        // Surface walkers switch their agents on far from the mesh all
        // day; a few reports show the pattern without flooding the log.
        if (off_mesh_reports < max_off_mesh_reports) {
          log_warning("navigation agent on '", agent.object().path(), "' is not within ", agent.snap_distance,
                      " m of the navigation mesh");
          if (++off_mesh_reports == max_off_mesh_reports) {
            log_warning("navigation: further agents off the mesh are not reported");
          }
        }
      }
      continue;
    }
    // Game code moved the object itself: the agent goes along.
    if (glm::length(agent.object().position() - a.written) > 1e-3f) {
      place_agent(a, agent.object().position() - glm::vec3(0, agent.base_offset, 0), agent.snap_distance);
      if (a.crowd_index < 0) continue;
    }
    if (agent.speed != a.speed || agent.radius != a.radius || agent.acceleration != a.acceleration ||
        agent.height != a.height) {
      const dtCrowdAgentParams p = params_of(agent);
      crowd->updateAgentParameters(a.crowd_index, &p);
      remember_params(a);
    }
  }
  if (dt > 0) crowd->update(dt, nullptr);
  for (AgentSlot& a : agents) {
    if (!a.agent || a.crowd_index < 0) continue;
    const dtCrowdAgent* ca = crowd->getAgent(a.crowd_index);
    if (ca->state == DT_CROWDAGENT_STATE_INVALID) {
      a.on_mesh = false;
      continue;
    }
    NavAgent& agent = *a.agent;
    glm::vec3 position = to_vec(ca->npos);
    {
      // The crowd keeps the last height where its height lookup misses
      // (on a polygon's very edge), and an agent walking up a ramp there
      // sinks under the floor; the nearest point of its polygon has it.
      float h = 0.0f;
      const dtPolyRef poly = ca->corridor.getFirstPoly();
      if (poly && dtStatusFailed(query->getPolyHeight(poly, ca->npos, &h))) {
        float closest[3];
        if (dtStatusSucceed(query->closestPointOnPoly(poly, ca->npos, closest, nullptr))) position.y = closest[1];
      }
    }
    const glm::vec3 velocity = to_vec(ca->vel);
    // Arrived: hold still rather than hover round the point.
    if (agent.has_destination_ && !agent.stopped_ &&
        glm::length(glm::vec2(position.x - agent.destination_.x, position.z - agent.destination_.z)) <=
            agent.stopping_distance) {
      const float zero[3] = {0, 0, 0};
      crowd->requestMoveVelocity(a.crowd_index, zero);
    }
    if (slipped(a, position, dt)) {
      step_along_ray(a, velocity * dt);
      if (a.crowd_index < 0) continue;
    } else {
      write_object(a, position);
    }
    if (!agent.update_rotation) continue;
    Object& o = agent.object();
    if (agent.update_up_axis) {
      const glm::vec3 flat{velocity.x, 0.0f, velocity.z};
      if (glm::length(flat) > 0.05f) o.set_rotation(look_rotation(flat, vec_up));
    } else {
      const glm::vec3 up = o.up();
      const glm::vec3 along = velocity - up * glm::dot(velocity, up);
      if (glm::length(along) > 0.05f) o.set_forward(along, up);
    }
  }
}

NavigationWorld::NavigationWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene, settings_)) {
  impl_->filter.setIncludeFlags(walkable_flag);
  impl_->filter.setExcludeFlags(0);
}

// Defined here because the implementation must be a complete type where it is destroyed.
NavigationWorld::~NavigationWorld() = default;

NavigationWorld& navigation(Scene& scene) { return scene.system<NavigationWorld>(scene); }

// Stores the settings without rebuilding. The width of a tile is fixed by init_mesh(), so a
// changed cell or tile size needs a full build().
void NavigationWorld::configure(const NavigationSettings& settings) {
  settings_ = settings;
  impl_->settings = settings;
}

void NavigationWorld::build() { impl_->build_all(); }

// Only marks the region; the next query or tick does the work.
void NavigationWorld::rebuild(const Bounds& region) { impl_->dirty.push_back(region); }

bool NavigationWorld::is_built() const { return impl_->built && impl_->mesh; }

size_t NavigationWorld::tile_count() const {
  const dtNavMesh* mesh = impl_->mesh;
  if (!mesh) return 0;
  size_t n = 0;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    // Tile slots without a header are unused.
    n += tile && tile->header;
  }
  return n;
}

size_t NavigationWorld::polygon_count() const {
  const dtNavMesh* mesh = impl_->mesh;
  if (!mesh) return 0;
  size_t n = 0;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    if (tile && tile->header) n += size_t(tile->header->polyCount);
  }
  return n;
}

std::optional<glm::vec3> NavigationWorld::nearest_point(const glm::vec3& point, float max_distance) {
  impl_->ensure_built();
  glm::vec3 out;
  if (!impl_->nearest_within(point, max_distance, out)) return std::nullopt;
  return out;
}

PathStatus NavigationWorld::find_path(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>* corners,
                                      float snap) {
  impl_->ensure_built();
  // Cleared here because path_between() returns without touching the list when an end is off the
  // mesh.
  if (corners) corners->clear();
  glm::vec3 a, b;
  const dtPolyRef start = impl_->nearest_within(from, snap, a);
  const dtPolyRef end = impl_->nearest_within(to, snap, b);
  return impl_->path_between(start, a, end, b, corners);
}

void NavigationWorld::debug_draw(DebugDraw& out) {
  impl_->ensure_built();
  const dtNavMesh* mesh = impl_->mesh;
  if (!mesh) return;
  const glm::vec4 colour{0.2f, 0.5f, 1.0f, 0.5f};
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      const dtPolyDetail& detail = tile->detailMeshes[p];
      for (int t = 0; t < int(detail.triCount); ++t) {
        // Each triangle takes four bytes: three corner numbers and one of edge flags.
        const unsigned char* tri = &tile->detailTris[(detail.triBase + unsigned(t)) * 4];
        glm::vec3 corner[3];
        for (int k = 0; k < 3; ++k) {
          // Numbers below vertCount are the polygon's own corners, the rest are extra detail
          // vertices. In a polygon of four corners, number 6 is its detail vertex 2.
          const float* v = tri[k] < poly.vertCount
                               ? &tile->verts[poly.verts[tri[k]] * 3]
                               : &tile->detailVerts[(detail.vertBase + tri[k] - poly.vertCount) * 3];
          corner[k] = to_vec(v);
        }
        out.triangles.push_back({corner[0], corner[1], corner[2], colour});
      }
    }
  }
}

// Only reserves a slot. The agent joins the crowd in the next move_agents(), which sees it as just
// enabled, or earlier through warp().
void NavigationWorld::add(NavAgent& agent) {
  if (agent.link_.linked()) return;
  int id;
  if (!impl_->free_agents.empty()) {
    id = impl_->free_agents.back();
    impl_->free_agents.pop_back();
  } else {
    id = int(impl_->agents.size());
    impl_->agents.emplace_back();
  }
  // A reused slot must not carry over the last agent's request or position.
  impl_->agents[size_t(id)] = Impl::AgentSlot{};
  impl_->agents[size_t(id)].agent = &agent;
  agent.link_.world = this;
  agent.link_.id = id;
}

void NavigationWorld::remove(NavAgent& agent) {
  if (agent.link_.world != this) return;
  Impl::AgentSlot& a = impl_->agents[size_t(agent.link_.id)];
  // Done before the slot is cleared, which loses the index.
  if (a.crowd_index >= 0 && impl_->crowd) impl_->crowd->removeAgent(a.crowd_index);
  a = Impl::AgentSlot{};
  impl_->free_agents.push_back(agent.link_.id);
  agent.link_.reset();
}

void NavigationWorld::add(NavigationLink& link) {
  if (link.link_.linked()) return;
  link.link_.world = this;
  link.link_.id = int(impl_->links.size());
  // Takes the first free slot and otherwise keeps the number past the end set above.
  for (size_t i = 0; i < impl_->links.size(); ++i) {
    if (!impl_->links[i].link) {
      link.link_.id = int(i);
      break;
    }
  }
  if (size_t(link.link_.id) == impl_->links.size()) impl_->links.emplace_back();
  Impl::LinkSlot& l = impl_->links[size_t(link.link_.id)];
  l = Impl::LinkSlot{};
  l.link = &link;
  // Before the first build there is nothing to update, since build_all() reads all links.
  if (impl_->built) {
    // A cave placed into a built mesh: learn where it is and join it. Its
    // pieces may get their earth later in the same creation pass, so it is
    // measured again once the frame is over.
    impl_->gather();
    if (l.has_bounds) impl_->dirty.push_back(l.bounds);
    impl_->remember_link(l);
    l.rebuild_after_frame = true;
  }
}

void NavigationWorld::remove(NavigationLink& link) {
  if (link.link_.world != this) return;
  Impl::LinkSlot& l = impl_->links[size_t(link.link_.id)];
  // The link's tiles are marked by its last measured bounds, before the slot is cleared.
  if (l.has_bounds && impl_->built) impl_->dirty.push_back(l.bounds);
  l = Impl::LinkSlot{};
  link.link_.reset();
}

bool NavigationWorld::agent_set_destination(NavAgent& agent, const glm::vec3& target) {
  impl_->ensure_built();
  // One test covers the three coordinates: a NaN or an infinity in any of them makes the sum NaN
  // or infinite.
  if (agent.link_.world != this || !std::isfinite(target.x + target.y + target.z)) return false;
  Impl::AgentSlot& a = impl_->agents[size_t(agent.link_.id)];
  // An agent created in this frame is normally not placed yet and is refused here.
  if (a.crowd_index < 0 || !impl_->crowd) return false;
  if (agent.has_destination_ && target == agent.destination_ && impl_->request_stands(a)) return true;
  glm::vec3 point;
  // Checked before the fields are written, so a refused target leaves the earlier destination in
  // force.
  if (!impl_->nearest_within(target, 2.0f, point)) return false;
  agent.destination_ = target;
  agent.has_destination_ = true;
  return impl_->request_target(a);
}

// Expects agent.stopped_ to hold the new value already, because request_stands() and
// request_target() read it.
void NavigationWorld::agent_set_stopped(NavAgent& agent, bool stopped) {
  if (agent.link_.world != this) return;
  Impl::AgentSlot& a = impl_->agents[size_t(agent.link_.id)];
  // Off the mesh the flag alone is kept; request_target() applies it when the agent is placed with
  // a destination.
  if (a.crowd_index < 0 || !impl_->crowd) return;
  if (stopped) {
    const float zero[3] = {0, 0, 0};
    impl_->crowd->requestMoveVelocity(a.crowd_index, zero);
  } else if (agent.has_destination_) {
    if (!impl_->request_stands(a)) impl_->request_target(a);
  } else {
    // Without a destination, a released agent only has its order to stand still withdrawn.
    impl_->crowd->resetMoveTarget(a.crowd_index);
  }
}

bool NavigationWorld::agent_warp(NavAgent& agent, const glm::vec3& position) {
  impl_->ensure_built();
  if (agent.link_.world != this || !agent.is_active_and_enabled()) return false;
  Impl::AgentSlot& a = impl_->agents[size_t(agent.link_.id)];
  // A warp that finds no mesh within snap_distance takes the agent off the mesh.
  return impl_->place_agent(a, position, agent.snap_distance);
}

bool NavigationWorld::agent_on_mesh(const NavAgent& agent) const {
  if (agent.link_.world != this) return false;
  const Impl::AgentSlot& a = impl_->agents[size_t(agent.link_.id)];
  return a.on_mesh && a.crowd_index >= 0;
}

// The pointer is to a dtCrowdAgent, which callers cast back. It belongs to the present crowd, so
// it must not be kept past a rebuild of the crowd.
const void* NavigationWorld::crowd_agent(const NavAgent& agent) const {
  if (!agent_on_mesh(agent) || !impl_->crowd) return nullptr;
  return impl_->crowd->getAgent(impl_->agents[size_t(agent.link_.id)].crowd_index);
}

PathStatus NavigationWorld::agent_path_status(const NavAgent& agent) const {
  if (!agent_on_mesh(agent) || !agent.has_destination_) return PathStatus::none;
  return impl_->path_complete(impl_->agents[size_t(agent.link_.id)]) ? PathStatus::complete : PathStatus::partial;
}

void NavigationWorld::rebuild_after_frame(NavigationLink& link) {
  if (link.link_.world != this) return;
  impl_->links[size_t(link.link_.id)].rebuild_after_frame = true;
}

void NavigationWorld::end_of_frame() {
  // The frame's destroyed objects are gone now; the tiles under the links
  // that asked are rebuilt from what is left before agents next move.
  // Their bounds are measured again: a cave placed this frame got its
  // earth from its pieces' creation, after its link joined.
  const bool asked = std::any_of(impl_->links.begin(), impl_->links.end(),
                                 [](const Impl::LinkSlot& l) { return l.rebuild_after_frame; });
  // Called for the bounds it measures, once for all links that asked.
  if (asked && impl_->built) impl_->gather();
  for (Impl::LinkSlot& l : impl_->links) {
    if (!l.rebuild_after_frame) continue;
    l.rebuild_after_frame = false;
    if (impl_->built && l.has_bounds) impl_->dirty.push_back(l.bounds);
  }
}

void NavigationWorld::after_tick(float frame_time) {
  // A scene without agents, links or a built mesh pays nothing and has no mesh made for it.
  if (impl_->agents.empty() && impl_->links.empty() && !impl_->built) return;
  impl_->ensure_built();
  // Runs after the build, which records the links' state, and before the rebuild, so agents walk
  // on tiles that match where the caves are now.
  impl_->watch_links();
  if (!impl_->dirty.empty()) impl_->rebuild_dirty();
  impl_->move_agents(frame_time);
}

// --- the components ------------------------------------------------------------------

void NavigationLink::on_create() { navigation(scene()).add(*this); }

void NavigationLink::rebuild() {
  if (link_.world) link_.world->rebuild_after_frame(*this);
}

void NavigationLink::on_destroy() {
  if (link_.world) link_.world->remove(*this);
}

void NavAgent::on_create() { navigation(scene()).add(*this); }

void NavAgent::on_destroy() {
  if (link_.world) link_.world->remove(*this);
}

bool NavAgent::set_destination(const glm::vec3& target) {
  return link_.world && link_.world->agent_set_destination(*this, target);
}

void NavAgent::set_stopped(bool stopped) {
  // Stored first, and even without a world, so the flag is in force when the agent joins one.
  stopped_ = stopped;
  if (link_.world) link_.world->agent_set_stopped(*this, stopped);
}

bool NavAgent::is_on_mesh() const { return link_.world && link_.world->agent_on_mesh(*this); }

PathStatus NavAgent::path_status() const {
  return link_.world ? link_.world->agent_path_status(*this) : PathStatus::none;
}

glm::vec3 NavAgent::velocity() const {
  const auto* a = static_cast<const dtCrowdAgent*>(link_.world ? link_.world->crowd_agent(*this) : nullptr);
  return a ? to_vec(a->vel) : glm::vec3(0.0f);
}

glm::vec3 NavAgent::steering_target() const {
  const auto* a = static_cast<const dtCrowdAgent*>(link_.world ? link_.world->crowd_agent(*this) : nullptr);
  if (!a) return object().position();
  // The first three floats are the nearest corner ahead.
  if (a->ncorners > 0) return to_vec(a->cornerVerts);
  return has_destination_ ? destination_ : to_vec(a->npos);
}

float NavAgent::remaining_distance() const {
  if (!has_destination_) return 0.0f;
  // The base offset comes off the object's height, so that both points are measured at the level
  // of the mesh.
  return glm::length(destination_ - (object().position() - glm::vec3(0, base_offset, 0)));
}

bool NavAgent::warp(const glm::vec3& position) { return link_.world && link_.world->agent_warp(*this, position); }

}  // namespace fm
