#pragma once
#include <string_view>

#include "base/load_failure.h"

class scene_player;

// Runs a particle script (.QXP) on a loaded scene. A "particle" block names a particle system and sets
// its emission (max_particles, start_time, end_time, life, speed, variation), its sprite scales and its
// texture, a JPEG picture whatever its extension, shared with a dummy that shows the same picture; a
// "windWSM" block sets a wind's strength, decay, turbolence, frequency and scale; a "gravityWSM" block a
// gravity's strength and decay. Blocks naming no object of their kind and unknown keys are skipped.
// Returns the first failure.
load_failure load_particle_script(const char* path, scene_player& scene);

// The same on a cleaned script text, path naming the script (its folder holds the pictures).
load_failure run_particle_script(std::string_view text, const char* path, scene_player& scene);
