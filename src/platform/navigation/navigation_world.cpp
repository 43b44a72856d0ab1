#include "platform/navigation/navigation_world.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation_link.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/terrain/terrain.h"

namespace fm {

namespace {

constexpr unsigned short walkable_flag = 1;
constexpr int max_vertices_per_polygon = 6;
constexpr int max_path = 512;

const float* v3(const glm::vec3& v) { return &v.x; }
glm::vec3 to_vec(const float* p) { return {p[0], p[1], p[2]}; }

// Triangles in world space to walk on, with their areas on the ground.
struct Geometry {
  std::vector<float> vertices;
  std::vector<int> triangles;
  std::vector<Bounds> triangle_bounds;
  Bounds bounds{glm::vec3(1e30f), glm::vec3(-1e30f)};

  bool empty() const { return triangles.empty(); }
  int add_vertex(const glm::vec3& p) {
    vertices.insert(vertices.end(), {p.x, p.y, p.z});
    bounds.min = glm::min(bounds.min, p);
    bounds.max = glm::max(bounds.max, p);
    return int(vertices.size() / 3 - 1);
  }
  void add_triangle(int a, int b, int c) {
    triangles.insert(triangles.end(), {a, b, c});
    Bounds t{glm::vec3(1e30f), glm::vec3(-1e30f)};
    for (int i : {a, b, c}) {
      const glm::vec3 p = to_vec(&vertices[size_t(i) * 3]);
      t.min = glm::min(t.min, p);
      t.max = glm::max(t.max, p);
    }
    triangle_bounds.push_back(t);
  }
};

// Twelve triangles of a box, each wound so that its normal faces out: the
// top is walkable, the bottom is not.
void add_box(Geometry& g, const Object& o, const BoxCollider& box) {
  const glm::vec3 h = box.size * 0.5f;
  int corner[8];
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 local = box.center + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    corner[i] = g.add_vertex(o.transform_point(local));
  }
  const glm::vec3 middle = o.transform_point(box.center);
  const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  for (const auto& f : faces) {
    for (const auto [a, b, c] : {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
      const glm::vec3 pa = to_vec(&g.vertices[size_t(corner[a]) * 3]);
      const glm::vec3 pb = to_vec(&g.vertices[size_t(corner[b]) * 3]);
      const glm::vec3 pc = to_vec(&g.vertices[size_t(corner[c]) * 3]);
      // Recast's up-facing triangles have cross(b - a, c - a) pointing up.
      const bool outward = glm::dot(glm::cross(pb - pa, pc - pa), (pa + pb + pc) / 3.0f - middle) > 0;
      if (outward) {
        g.add_triangle(corner[a], corner[b], corner[c]);
      } else {
        g.add_triangle(corner[a], corner[c], corner[b]);
      }
    }
  }
}

void add_mesh(Geometry& g, const Object& o, const MeshCollider& mesh) {
  if (mesh.indices.size() % 3 != 0) return;
  for (uint32_t i : mesh.indices) {
    if (i >= mesh.vertices.size()) return;  // the physics has said why
  }
  const int first = int(g.vertices.size() / 3);
  for (const glm::vec3& v : mesh.vertices) g.add_vertex(o.transform_point(v + mesh.center));
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    g.add_triangle(first + int(mesh.indices[i]), first + int(mesh.indices[i + 1]), first + int(mesh.indices[i + 2]));
  }
}

void add_terrain(Geometry& g, const Terrain& t, float radius) {
  if (t.empty() || radius <= 0) return;
  const int n = t.samples_per_side();
  const glm::vec3 o = t.origin();
  const float dx = t.spacing_x(), dz = t.spacing_z();
  const auto vertex = [&](int x, int z) {
    return glm::vec3(o.x + float(x) * dx, o.y + t.heights()[size_t(z) * size_t(n) + size_t(x)], o.z + float(z) * dz);
  };
  for (int z = 0; z + 1 < n; ++z) {
    for (int x = 0; x + 1 < n; ++x) {
      const glm::vec3 c = (vertex(x, z) + vertex(x + 1, z + 1)) * 0.5f;
      if (glm::length(glm::vec2(c.x - t.entrance.x, c.z - t.entrance.z)) > radius) continue;
      const int a = g.add_vertex(vertex(x, z)), b = g.add_vertex(vertex(x + 1, z));
      const int c0 = g.add_vertex(vertex(x, z + 1)), d = g.add_vertex(vertex(x + 1, z + 1));
      // Split as the terrain's collider splits a cell.
      g.add_triangle(a, c0, b);
      g.add_triangle(b, c0, d);
    }
  }
}

struct RecastBuffers {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* compact = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* polygons = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  ~RecastBuffers() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polygons);
    rcFreePolyMeshDetail(detail);
  }
};

}  // namespace

struct NavigationWorld::Impl {
  static constexpr int max_off_mesh_reports = 5;
  int off_mesh_reports = 0;
  struct AgentSlot {
    NavAgent* agent = nullptr;
    int crowd_index = -1;
    bool on_mesh = false;
    // The last request handed to the crowd, so that asking again for the
    // same thing costs nothing: the game repeats its destination every frame.
    bool requested = false;
    bool requested_stopped = false;
    unsigned mesh_version = 0;
    // Whether the path is complete is worked out when first asked, from
    // where the agent stood when the destination was set.
    mutable PathStatus path_known = PathStatus::none;
    dtPolyRef path_start = 0, path_end = 0;
    glm::vec3 path_from{0.0f}, path_to{0.0f};
    bool was_enabled = false;
    bool warned_off_mesh = false;  // said once per agent
    glm::vec3 written{0.0f};       // where we last put the object
    float speed = -1, radius = -1, acceleration = -1, height = -1;
  };
  struct LinkSlot {
    NavigationLink* link = nullptr;
    bool included = false;
    glm::mat4 placement{0.0f};
    Bounds bounds;
    bool has_bounds = false;
    bool rebuild_after_frame = false;  // asked for by NavigationLink::rebuild
  };

  Scene& scene;
  NavigationSettings settings;
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  dtCrowd* crowd = nullptr;
  int crowd_capacity = 0;
  dtQueryFilter filter;
  std::vector<AgentSlot> agents;
  std::vector<int> free_agents;
  std::vector<LinkSlot> links;
  std::vector<Bounds> dirty;
  bool built = false;
  unsigned mesh_version = 0;  // moves on whenever tiles change: old requests are stale
  glm::vec3 origin{0.0f};
  float tile_width = 1.0f;

  Impl(Scene& s, const NavigationSettings& n) : scene(s), settings(n) {}
  ~Impl() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }

  // --- the mesh ------------------------------------------------------------------

  NavigationLink* link_over(const Object& o) const {
    for (const Object* p = &o; p; p = p->parent()) {
      if (auto* link = p->get_component<NavigationLink>()) return link;
    }
    return nullptr;
  }

  Geometry gather() {
    Geometry g;
    for (LinkSlot& l : links) l.has_bounds = false;
    for (Object* o : scene.find_all_with_tag(settings.source_tag)) {
      NavigationLink* link = link_over(*o);
      const bool included = !link || (link->is_created() && link->is_active_and_enabled());
      Geometry own;
      for (BoxCollider* box : o->get_components<BoxCollider>()) {
        if (box->enabled && !box->is_trigger) add_box(own, *o, *box);
      }
      for (MeshCollider* m : o->get_components<MeshCollider>()) {
        if (m->enabled && !m->is_trigger) add_mesh(own, *o, *m);
      }
      if (own.empty()) continue;
      if (link && link->link_.world) {
        LinkSlot& l = links[size_t(link->link_.id)];
        if (!l.has_bounds) l.bounds = own.bounds;
        l.bounds.min = glm::min(l.bounds.min, own.bounds.min);
        l.bounds.max = glm::max(l.bounds.max, own.bounds.max);
        l.has_bounds = true;
      }
      if (!included) continue;
      const int base = int(g.vertices.size() / 3);
      for (size_t i = 0; i < own.vertices.size(); i += 3) g.add_vertex(to_vec(&own.vertices[i]));
      for (size_t i = 0; i < own.triangles.size(); i += 3) {
        g.add_triangle(base + own.triangles[i], base + own.triangles[i + 1], base + own.triangles[i + 2]);
      }
    }
    for (Terrain* t : scene.find_components<Terrain>()) add_terrain(g, *t, settings.terrain_radius);
    return g;
  }

  rcConfig config() const {
    rcConfig c{};
    c.cs = std::max(settings.cell_size, 0.01f);
    c.ch = std::max(settings.cell_height, 0.01f);
    c.walkableSlopeAngle = std::clamp(settings.max_slope, 0.0f, 89.0f);
    c.walkableHeight = std::max(3, int(std::ceil(settings.agent_height / c.ch)));
    c.walkableClimb = std::max(0, int(std::floor(settings.max_climb / c.ch)));
    c.walkableRadius = std::max(0, int(std::ceil(settings.agent_radius / c.cs)));
    c.maxEdgeLen = int(12.0f / c.cs);
    c.maxSimplificationError = 1.3f;
    c.minRegionArea = 8 * 8;
    c.mergeRegionArea = 20 * 20;
    c.maxVertsPerPoly = max_vertices_per_polygon;
    c.tileSize = std::clamp(settings.tile_cells, 8, 256);
    c.borderSize = c.walkableRadius + 3;
    c.width = c.tileSize + c.borderSize * 2;
    c.height = c.tileSize + c.borderSize * 2;
    // Agents stand at the detail mesh's height: keep it close to the ground.
    c.detailSampleDist = c.cs * 3.0f;
    c.detailSampleMaxError = c.ch * 0.5f;
    return c;
  }

  bool init_mesh(const Geometry& g) {
    dtFreeNavMesh(mesh);
    mesh = dtAllocNavMesh();
    const rcConfig c = config();
    tile_width = float(c.tileSize) * c.cs;
    origin = g.empty() ? glm::vec3(0.0f) : g.bounds.min;
    // Room for growth: caves may be added well beyond today's nest.
    const glm::vec3 extent = g.empty() ? glm::vec3(0.0f) : g.bounds.max - g.bounds.min;
    const int tiles =
        std::max(1, int(std::ceil(extent.x / tile_width) + 1) * int(std::ceil(extent.z / tile_width) + 1));
    int tile_bits = std::clamp(int(std::ceil(std::log2(float(tiles) * 4.0f))), 4, 14);
    dtNavMeshParams params{};
    std::memcpy(params.orig, v3(origin), sizeof(params.orig));
    params.tileWidth = tile_width;
    params.tileHeight = tile_width;
    params.maxTiles = 1 << tile_bits;
    params.maxPolys = 1 << (22 - tile_bits);
    if (dtStatusFailed(mesh->init(&params)) || dtStatusFailed(query->init(mesh, 2048))) {
      log_error("navigation: could not set up the navigation mesh");
      dtFreeNavMesh(mesh);
      mesh = nullptr;
      return false;
    }
    return true;
  }

  glm::ivec2 tile_of(const glm::vec3& p) const {
    return {int(std::floor((p.x - origin.x) / tile_width)), int(std::floor((p.z - origin.z) / tile_width))};
  }

  void build_tile(const Geometry& g, int tx, int tz) {
    if (const dtTileRef old = mesh->getTileRefAt(tx, tz, 0)) mesh->removeTile(old, nullptr, nullptr);
    if (g.empty()) return;
    rcConfig c = config();
    c.bmin[0] = origin.x + float(tx) * tile_width - float(c.borderSize) * c.cs;
    c.bmin[1] = g.bounds.min.y - 1.0f;
    c.bmin[2] = origin.z + float(tz) * tile_width - float(c.borderSize) * c.cs;
    c.bmax[0] = origin.x + float(tx + 1) * tile_width + float(c.borderSize) * c.cs;
    c.bmax[1] = g.bounds.max.y + 1.0f;
    c.bmax[2] = origin.z + float(tz + 1) * tile_width + float(c.borderSize) * c.cs;
    const Bounds box{{c.bmin[0], c.bmin[1], c.bmin[2]}, {c.bmax[0], c.bmax[1], c.bmax[2]}};
    std::vector<int> tris;
    for (size_t i = 0; i < g.triangle_bounds.size(); ++i) {
      if (g.triangle_bounds[i].overlaps(box)) tris.insert(tris.end(), &g.triangles[i * 3], &g.triangles[i * 3] + 3);
    }
    if (tris.empty()) return;
    const int nt = int(tris.size() / 3);
    const int nv = int(g.vertices.size() / 3);

    rcContext context(false);
    RecastBuffers b;
    b.solid = rcAllocHeightfield();
    if (!b.solid || !rcCreateHeightfield(&context, *b.solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) return;
    std::vector<unsigned char> areas(size_t(nt), 0);
    rcMarkWalkableTriangles(&context, c.walkableSlopeAngle, g.vertices.data(), nv, tris.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&context, g.vertices.data(), nv, tris.data(), areas.data(), nt, *b.solid,
                              c.walkableClimb)) {
      return;
    }
    rcFilterLowHangingWalkableObstacles(&context, c.walkableClimb, *b.solid);
    rcFilterLedgeSpans(&context, c.walkableHeight, c.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(&context, c.walkableHeight, *b.solid);
    b.compact = rcAllocCompactHeightfield();
    if (!b.compact || !rcBuildCompactHeightfield(&context, c.walkableHeight, c.walkableClimb, *b.solid, *b.compact)) {
      return;
    }
    if (!rcErodeWalkableArea(&context, c.walkableRadius, *b.compact)) return;
    if (!rcBuildDistanceField(&context, *b.compact)) return;
    if (!rcBuildRegions(&context, *b.compact, c.borderSize, c.minRegionArea, c.mergeRegionArea)) return;
    b.contours = rcAllocContourSet();
    if (!b.contours || !rcBuildContours(&context, *b.compact, c.maxSimplificationError, c.maxEdgeLen, *b.contours)) {
      return;
    }
    if (b.contours->nconts == 0) return;
    b.polygons = rcAllocPolyMesh();
    if (!b.polygons || !rcBuildPolyMesh(&context, *b.contours, c.maxVertsPerPoly, *b.polygons)) return;
    b.detail = rcAllocPolyMeshDetail();
    if (!b.detail || !rcBuildPolyMeshDetail(&context, *b.polygons, *b.compact, c.detailSampleDist,
                                            c.detailSampleMaxError, *b.detail)) {
      return;
    }
    if (b.polygons->npolys == 0) return;
    for (int i = 0; i < b.polygons->npolys; ++i) {
      b.polygons->flags[i] = b.polygons->areas[i] == RC_WALKABLE_AREA ? walkable_flag : 0;
    }
    dtNavMeshCreateParams p{};
    p.verts = b.polygons->verts;
    p.vertCount = b.polygons->nverts;
    p.polys = b.polygons->polys;
    p.polyAreas = b.polygons->areas;
    p.polyFlags = b.polygons->flags;
    p.polyCount = b.polygons->npolys;
    p.nvp = b.polygons->nvp;
    p.detailMeshes = b.detail->meshes;
    p.detailVerts = b.detail->verts;
    p.detailVertsCount = b.detail->nverts;
    p.detailTris = b.detail->tris;
    p.detailTriCount = b.detail->ntris;
    p.walkableHeight = settings.agent_height;
    p.walkableRadius = settings.agent_radius;
    p.walkableClimb = settings.max_climb;
    p.tileX = tx;
    p.tileY = tz;
    p.tileLayer = 0;
    rcVcopy(p.bmin, b.polygons->bmin);
    rcVcopy(p.bmax, b.polygons->bmax);
    p.cs = c.cs;
    p.ch = c.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return;
    if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(data);
      log_warning("navigation: tile ", tx, ", ", tz, " did not fit into the mesh");
    }
  }

  void build_tiles(const Geometry& g, const glm::ivec2& lo, const glm::ivec2& hi) {
    for (int tz = lo.y; tz <= hi.y; ++tz)
      for (int tx = lo.x; tx <= hi.x; ++tx) build_tile(g, tx, tz);
  }

  void build_all() {
    Geometry g = gather();
    if (!init_mesh(g)) return;
    built = true;
    ++mesh_version;
    dirty.clear();
    if (g.empty()) {
      log_warning("navigation: nothing tagged '", settings.source_tag, "' and no terrain to walk on");
    } else {
      build_tiles(g, tile_of(g.bounds.min), tile_of(g.bounds.max));
    }
    for (LinkSlot& l : links) remember_link(l);
    reset_crowd();
  }

  void remember_link(LinkSlot& l) {
    l.included = l.link->is_active_and_enabled();
    l.placement = l.link->object().world_matrix();
  }

  void ensure_built() {
    if (!built) build_all();
    if (!dirty.empty()) rebuild_dirty();
  }

  void rebuild_dirty() {
    std::vector<Bounds> regions;
    regions.swap(dirty);
    if (!mesh) return;
    Geometry g = gather();
    for (const Bounds& r : regions) build_tiles(g, tile_of(r.min), tile_of(r.max));
    ++mesh_version;
    for (LinkSlot& l : links) {
      if (l.link && l.has_bounds) remember_link(l);
    }
    // Paths through the old tiles are planned again.
    for (AgentSlot& a : agents) {
      if (a.agent && a.crowd_index >= 0 && a.agent->has_destination_) request_target(a);
    }
  }

  // Links that were switched or moved since the last look: the tiles under
  // their old place and under their new one are rebuilt.
  void watch_links() {
    std::vector<LinkSlot*> changed;
    for (LinkSlot& l : links) {
      if (!l.link) continue;
      if (l.link->is_active_and_enabled() == l.included && l.link->object().world_matrix() == l.placement) continue;
      if (l.has_bounds) dirty.push_back(l.bounds);
      changed.push_back(&l);
    }
    if (changed.empty()) return;
    gather();
    for (LinkSlot* l : changed) {
      if (l->has_bounds) dirty.push_back(l->bounds);
      remember_link(*l);
    }
  }

  // --- queries ------------------------------------------------------------------

  dtPolyRef nearest(const glm::vec3& p, const glm::vec3& half, glm::vec3& out) const {
    if (!mesh) return 0;
    dtPolyRef ref = 0;
    float nearest_point[3];
    if (dtStatusFailed(query->findNearestPoly(v3(p), v3(half), &filter, &ref, nearest_point)) || !ref) return 0;
    out = to_vec(nearest_point);
    return ref;
  }

  dtPolyRef nearest_within(const glm::vec3& p, float distance, glm::vec3& out) const {
    const float d = std::max(distance, 0.01f);
    glm::vec3 found;
    const dtPolyRef ref = nearest(p, glm::vec3(d), found);
    if (!ref || glm::length(found - p) > d) return 0;
    out = found;
    return ref;
  }

  // --- the crowd ------------------------------------------------------------------

  void reset_crowd() {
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

  dtCrowdAgentParams params_of(const NavAgent& agent) const {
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

  void remember_params(AgentSlot& a) {
    a.speed = a.agent->speed;
    a.radius = a.agent->radius;
    a.acceleration = a.agent->acceleration;
    a.height = a.agent->height;
  }

  // Puts the agent into the crowd at the mesh point nearest to `at`.
  bool place_agent(AgentSlot& a, const glm::vec3& at, float snap) {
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

  int active_agents() const {
    int n = 0;
    for (const AgentSlot& a : agents) n += a.crowd_index >= 0;
    return n;
  }

  bool request_target(AgentSlot& a) {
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
  bool request_stands(const AgentSlot& a) const {
    if (!a.requested || a.requested_stopped != a.agent->stopped_ || a.mesh_version != mesh_version) return false;
    const unsigned char state = crowd->getAgent(a.crowd_index)->targetState;
    if (a.requested_stopped) return state == DT_CROWDAGENT_TARGET_VELOCITY;
    return state != DT_CROWDAGENT_TARGET_NONE && state != DT_CROWDAGENT_TARGET_FAILED &&
           state != DT_CROWDAGENT_TARGET_VELOCITY;
  }

  bool path_complete(const AgentSlot& a) const {
    if (a.path_known == PathStatus::none) {
      a.path_known = path_between(a.path_start, a.path_from, a.path_end, a.path_to) == PathStatus::complete
                         ? PathStatus::complete
                         : PathStatus::partial;
    }
    return a.path_known == PathStatus::complete;
  }

  PathStatus path_between(dtPolyRef start, const glm::vec3& from, dtPolyRef end, const glm::vec3& to,
                          std::vector<glm::vec3>* corners = nullptr) const {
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

  void write_object(AgentSlot& a, const glm::vec3& feet) {
    Object& o = a.agent->object();
    a.written = feet + glm::vec3(0, a.agent->base_offset, 0);
    o.set_position(a.written);
  }

  void move_agents(float dt) {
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
      write_object(a, position);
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
};

NavigationWorld::NavigationWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene, settings_)) {
  impl_->filter.setIncludeFlags(walkable_flag);
  impl_->filter.setExcludeFlags(0);
}

NavigationWorld::~NavigationWorld() = default;

NavigationWorld& navigation(Scene& scene) { return scene.system<NavigationWorld>(scene); }

void NavigationWorld::configure(const NavigationSettings& settings) {
  settings_ = settings;
  impl_->settings = settings;
}

void NavigationWorld::build() { impl_->build_all(); }

void NavigationWorld::rebuild(const Bounds& region) { impl_->dirty.push_back(region); }

bool NavigationWorld::is_built() const { return impl_->built && impl_->mesh; }

size_t NavigationWorld::tile_count() const {
  const dtNavMesh* mesh = impl_->mesh;
  if (!mesh) return 0;
  size_t n = 0;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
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
        const unsigned char* tri = &tile->detailTris[(detail.triBase + unsigned(t)) * 4];
        glm::vec3 corner[3];
        for (int k = 0; k < 3; ++k) {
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
  impl_->agents[size_t(id)] = Impl::AgentSlot{};
  impl_->agents[size_t(id)].agent = &agent;
  agent.link_.world = this;
  agent.link_.id = id;
}

void NavigationWorld::remove(NavAgent& agent) {
  if (agent.link_.world != this) return;
  Impl::AgentSlot& a = impl_->agents[size_t(agent.link_.id)];
  if (a.crowd_index >= 0 && impl_->crowd) impl_->crowd->removeAgent(a.crowd_index);
  a = Impl::AgentSlot{};
  impl_->free_agents.push_back(agent.link_.id);
  agent.link_.reset();
}

void NavigationWorld::add(NavigationLink& link) {
  if (link.link_.linked()) return;
  link.link_.world = this;
  link.link_.id = int(impl_->links.size());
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
  if (l.has_bounds && impl_->built) impl_->dirty.push_back(l.bounds);
  l = Impl::LinkSlot{};
  link.link_.reset();
}

bool NavigationWorld::agent_set_destination(NavAgent& agent, const glm::vec3& target) {
  impl_->ensure_built();
  if (agent.link_.world != this || !std::isfinite(target.x + target.y + target.z)) return false;
  Impl::AgentSlot& a = impl_->agents[size_t(agent.link_.id)];
  if (a.crowd_index < 0 || !impl_->crowd) return false;
  if (agent.has_destination_ && target == agent.destination_ && impl_->request_stands(a)) return true;
  glm::vec3 point;
  if (!impl_->nearest_within(target, 2.0f, point)) return false;
  agent.destination_ = target;
  agent.has_destination_ = true;
  return impl_->request_target(a);
}

void NavigationWorld::agent_set_stopped(NavAgent& agent, bool stopped) {
  if (agent.link_.world != this) return;
  Impl::AgentSlot& a = impl_->agents[size_t(agent.link_.id)];
  if (a.crowd_index < 0 || !impl_->crowd) return;
  if (stopped) {
    const float zero[3] = {0, 0, 0};
    impl_->crowd->requestMoveVelocity(a.crowd_index, zero);
  } else if (agent.has_destination_) {
    if (!impl_->request_stands(a)) impl_->request_target(a);
  } else {
    impl_->crowd->resetMoveTarget(a.crowd_index);
  }
}

bool NavigationWorld::agent_warp(NavAgent& agent, const glm::vec3& position) {
  impl_->ensure_built();
  if (agent.link_.world != this || !agent.is_active_and_enabled()) return false;
  Impl::AgentSlot& a = impl_->agents[size_t(agent.link_.id)];
  return impl_->place_agent(a, position, agent.snap_distance);
}

bool NavigationWorld::agent_on_mesh(const NavAgent& agent) const {
  if (agent.link_.world != this) return false;
  const Impl::AgentSlot& a = impl_->agents[size_t(agent.link_.id)];
  return a.on_mesh && a.crowd_index >= 0;
}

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
  if (asked && impl_->built) impl_->gather();
  for (Impl::LinkSlot& l : impl_->links) {
    if (!l.rebuild_after_frame) continue;
    l.rebuild_after_frame = false;
    if (impl_->built && l.has_bounds) impl_->dirty.push_back(l.bounds);
  }
}

void NavigationWorld::after_tick(float frame_time) {
  if (impl_->agents.empty() && impl_->links.empty() && !impl_->built) return;
  impl_->ensure_built();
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
  if (a->ncorners > 0) return to_vec(a->cornerVerts);
  return has_destination_ ? destination_ : to_vec(a->npos);
}

float NavAgent::remaining_distance() const {
  if (!has_destination_) return 0.0f;
  return glm::length(destination_ - (object().position() - glm::vec3(0, base_offset, 0)));
}

bool NavAgent::warp(const glm::vec3& position) { return link_.world && link_.world->agent_warp(*this, position); }

}  // namespace fm
