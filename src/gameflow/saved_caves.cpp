#include "gameflow/saved_caves.h"

#include "nest/chamber.h"
#include "nest/dirt_block.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/navigation/navigation_link.h"

namespace fm {

namespace {

constexpr std::string_view copy_suffix = "(Clone)";
constexpr unsigned cap_stands = 1, marker_stands = 2;
constexpr int bits_per_end = 2;

Object* standing_child(const Object& parent, std::string_view name) {
  Object* child = parent.find_child(name);
  return child && !child->is_destroy_requested() ? child : nullptr;
}

// The cave's open ends ("Dock_out_1", ...), in the order of its children.
std::vector<Object*> open_ends(const Object& cave) {
  std::vector<Object*> ends;
  for (Object* child : cave.children()) {
    if (child->name.starts_with("Dock_out")) ends.push_back(child);
  }
  return ends;
}

}  // namespace

bool is_built_cave(const Object& cave) { return cave.name.ends_with(copy_suffix); }

void describe_cave(const Object& cave, const Chamber& chamber, SavedObject& out) {
  out.position = cave.position();
  out.rotation = cave.rotation();
  out.active = chamber.is_active;
  unsigned docks = 0;
  int shift = 0;
  for (const Object* end : open_ends(cave)) {
    const unsigned state =
        (standing_child(*end, "Cap") ? cap_stands : 0u) | (standing_child(*end, "Build_Starter") ? marker_stands : 0u);
    docks |= state << shift;
    shift += bits_per_end;
  }
  out.docks = docks;
  if (chamber.is_active) return;
  for (const Ref<Object>& wall : chamber.rock) {
    const DirtBlock* block = wall ? wall->get_component<DirtBlock>() : nullptr;
    out.wall_progress.push_back(block ? block->dug_share() : 0.0f);
  }
}

void apply_cave_ends(Object& cave, const SavedObject& saved) {
  if (!saved.docks) return;
  int shift = 0;
  bool changed = false;
  for (Object* end : open_ends(cave)) {
    const unsigned state = (*saved.docks >> shift) & 3u;
    shift += bits_per_end;
    for (const auto& [name, bit] : {std::pair{"Cap", cap_stands}, {"Build_Starter", marker_stands}}) {
      Object* part = standing_child(*end, name);
      if (part && !(state & bit)) {
        cave.scene()->destroy(*part);
        changed = true;
      }
    }
  }
  // The walkable nest follows the caps that went.
  if (auto* link = changed ? cave.get_component<NavigationLink>() : nullptr) link->rebuild();
}

void apply_wall_progress(Chamber& chamber, const SavedObject& saved) {
  if (chamber.is_active) return;
  for (size_t i = 0; i < saved.wall_progress.size() && i < chamber.rock.size(); ++i) {
    if (auto* block = chamber.rock[i] ? chamber.rock[i]->get_component<DirtBlock>() : nullptr) {
      block->dig_to(saved.wall_progress[i]);
    }
  }
}

}  // namespace fm
