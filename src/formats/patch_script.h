#pragma once
#include <string_view>

#include "base/load_failure.h"

class scene_player;

// Runs a patch script (.QXO) on a loaded scene: each "patch" block names a patch object and sets its
// tessellation ("u_steps", "v_steps") and "swap_normals" (1 for exactly "ON", else 0). Blocks naming no
// patch object and unknown keys are skipped. A step count whose whole part lies outside 2..100 fails,
// as does a script that cannot be read.
load_failure load_patch_script(const char* path, scene_player& scene);

// The same on a cleaned script text, path naming the script.
load_failure run_patch_script(std::string_view text, const char* path, scene_player& scene);
