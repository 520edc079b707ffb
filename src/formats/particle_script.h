#pragma once
#include <string_view>

#include "base/fatal_error.h"

class scene_player;

// Runs a particle script (.QXP) on a loaded scene. A "particle" block names a particle system and sets
// its emission (max_particles, start_time, end_time, life, speed, variation), its sprite scales and its
// texture, a JPEG picture whatever its extension, shared with a dummy that shows the same picture; a
// "windWSM" block sets a wind's strength, decay, turbolence, frequency and scale; a "gravityWSM" block a
// gravity's strength and decay. Blocks naming no object of their kind and unknown keys are skipped.
// Failures are fatal.
void load_particle_script(const char* path, scene_player& scene);

// The same on a cleaned script text, path naming the script; the first failure ends the run and is
// returned instead of ending the program.
load_failure run_particle_script(std::string_view text, const char* path, scene_player& scene);
