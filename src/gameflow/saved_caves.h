#pragma once
#include "gameflow/saved_world.h"

namespace fm {

class Chamber;
class Object;

// A cave built in play is a copy of a template; the scene's own caves are
// not, and come back with the scene, so a save only sets them as they were.
bool is_built_cave(const Object& cave);

// What a save keeps of a cave beyond its place: its turn, whether it is
// open, which open ends still have their earth cap and build marker (a
// cave built onto an end took both away), and how far each standing wall
// is dug.
void describe_cave(const Object& cave, const Chamber& chamber, SavedObject& out);
// Puts a cave's open ends and walls back as `saved` describes them. The
// walls must have met the scene (their creation hooks ran).
void apply_cave_ends(Object& cave, const SavedObject& saved);
void apply_wall_progress(Chamber& chamber, const SavedObject& saved);

}  // namespace fm
