#pragma once
// The inside of NavigationWorld, for its two source files only:
// nav_mesh_build.cpp builds the mesh's tiles, navigation_world.cpp asks the
// mesh and walks the crowd on it.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/navigation/navigation_world.h"
#include "platform/physics/bounds.h"

struct rcConfig;

namespace fm {

class Object;

namespace navigation_detail {

inline constexpr unsigned short walkable_flag = 1;

inline const float* v3(const glm::vec3& v) { return &v.x; }
inline glm::vec3 to_vec(const float* p) { return {p[0], p[1], p[2]}; }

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

}  // namespace navigation_detail

struct NavigationWorld::Impl {
  using Geometry = navigation_detail::Geometry;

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

  // --- the mesh, in nav_mesh_build.cpp -----------------------------------------

  NavigationLink* link_over(const Object& o) const;
  Geometry gather();
  rcConfig config() const;
  bool init_mesh(const Geometry& g);
  glm::ivec2 tile_of(const glm::vec3& p) const;
  void build_tile(const Geometry& g, int tx, int tz);
  void build_tiles(const Geometry& g, const glm::ivec2& lo, const glm::ivec2& hi);
  void build_all();
  void remember_link(LinkSlot& l);
  void ensure_built();
  void rebuild_dirty();
  void watch_links();

  // --- queries and the crowd, in navigation_world.cpp --------------------------

  dtPolyRef nearest(const glm::vec3& p, const glm::vec3& half, glm::vec3& out) const;
  dtPolyRef nearest_within(const glm::vec3& p, float distance, glm::vec3& out) const;
  void reset_crowd();
  dtCrowdAgentParams params_of(const NavAgent& agent) const;
  void remember_params(AgentSlot& a);
  bool place_agent(AgentSlot& a, const glm::vec3& at, float snap);
  int active_agents() const;
  bool request_target(AgentSlot& a);
  bool request_stands(const AgentSlot& a) const;
  bool path_complete(const AgentSlot& a) const;
  PathStatus path_between(dtPolyRef start, const glm::vec3& from, dtPolyRef end, const glm::vec3& to,
                          std::vector<glm::vec3>* corners = nullptr) const;
  void write_object(AgentSlot& a, const glm::vec3& feet);
  bool slipped(const AgentSlot& a, const glm::vec3& feet, float dt) const;
  void step_along_ray(AgentSlot& a, const glm::vec3& step);
  void move_agents(float dt);
};

}  // namespace fm
