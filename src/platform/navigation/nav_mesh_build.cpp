#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation_link.h"
#include "platform/navigation/navigation_world_impl.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/terrain/terrain.h"

// The navigation world's mesh: what is walked on, gathered from the scene,
// and the Recast build of its tiles.

namespace fm {

using navigation_detail::Geometry;
using navigation_detail::to_vec;
using navigation_detail::v3;
using navigation_detail::walkable_flag;

namespace {

constexpr int max_vertices_per_polygon = 6;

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

NavigationLink* NavigationWorld::Impl::link_over(const Object& o) const {
  for (const Object* p = &o; p; p = p->parent()) {
    if (auto* link = p->get_component<NavigationLink>()) return link;
  }
  return nullptr;
}

Geometry NavigationWorld::Impl::gather() {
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

rcConfig NavigationWorld::Impl::config() const {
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

bool NavigationWorld::Impl::init_mesh(const Geometry& g) {
  dtFreeNavMesh(mesh);
  mesh = dtAllocNavMesh();
  const rcConfig c = config();
  tile_width = float(c.tileSize) * c.cs;
  origin = g.empty() ? glm::vec3(0.0f) : g.bounds.min;
  // Room for growth: caves may be added well beyond today's nest.
  const glm::vec3 extent = g.empty() ? glm::vec3(0.0f) : g.bounds.max - g.bounds.min;
  const int tiles = std::max(1, int(std::ceil(extent.x / tile_width) + 1) * int(std::ceil(extent.z / tile_width) + 1));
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

glm::ivec2 NavigationWorld::Impl::tile_of(const glm::vec3& p) const {
  return {int(std::floor((p.x - origin.x) / tile_width)), int(std::floor((p.z - origin.z) / tile_width))};
}

void NavigationWorld::Impl::build_tile(const Geometry& g, int tx, int tz) {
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
  if (!b.detail || !rcBuildPolyMeshDetail(&context, *b.polygons, *b.compact, c.detailSampleDist, c.detailSampleMaxError,
                                          *b.detail)) {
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

void NavigationWorld::Impl::build_tiles(const Geometry& g, const glm::ivec2& lo, const glm::ivec2& hi) {
  for (int tz = lo.y; tz <= hi.y; ++tz)
    for (int tx = lo.x; tx <= hi.x; ++tx) build_tile(g, tx, tz);
}

void NavigationWorld::Impl::build_all() {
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

void NavigationWorld::Impl::remember_link(LinkSlot& l) {
  l.included = l.link->is_active_and_enabled();
  l.placement = l.link->object().world_matrix();
}

void NavigationWorld::Impl::ensure_built() {
  if (!built) build_all();
  if (!dirty.empty()) rebuild_dirty();
}

void NavigationWorld::Impl::rebuild_dirty() {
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
void NavigationWorld::Impl::watch_links() {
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

}  // namespace fm
