#pragma once
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace fm {

class Animator;
struct MeshData;

// The unit shapes of render/mesh_data.h, one GPU mesh each. Every model is
// drawn as instances of these, so a whole colony costs a handful of draw
// calls per shape.
enum class Primitive : uint8_t { sphere, sphere_low, cylinder, cone, box, disc, tunnel, chamber, count };

// The unit mesh a primitive stands for, the same for the screen and the icon.
MeshData primitive_mesh(Primitive p);

struct ModelPart {
  Primitive primitive;
  glm::mat4 transform;  // model space
  glm::vec4 color;      // alpha below 1: drawn in the see-through pass
};

enum class ModelKind : uint8_t {
  ant_worker,
  ant_soldier,
  ant_queen,
  ant_male,
  wings,
  egg,
  larva,
  apple,
  berry,
  food_piece,
  dirt_piece,
  pheromone_marker,
  tunnel,
  chamber,
  beetle,
  wasp,
  ground,
  tree,
  box,
  sphere,
  spider,
  count
};

std::optional<ModelKind> model_kind_from_name(std::string_view name);

// A sphere in model space that holds the model in any pose, for culling.
struct ModelBounds {
  glm::vec3 centre;
  float radius;
};
ModelBounds model_bounds(ModelKind kind);

// Whether the model moves with its animator; the others are built once.
bool is_posed(ModelKind kind);

// Appends the parts of `kind`, posed from `animator` (null: the rest
// pose). `detailed` false leaves out the small parts seen from afar.
void build_model(ModelKind kind, const Animator* animator, bool detailed, std::vector<ModelPart>& out);

// Whether the model has a cheap far form: a few low parts, legs that do
// not walk.
bool has_far_model(ModelKind kind);
// Appends the far form of `kind` (the plain model where it has none); of
// the animator only lying dead and rearing up are read.
void build_far_model(ModelKind kind, const Animator* animator, std::vector<ModelPart>& out);

}  // namespace fm
