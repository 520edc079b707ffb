#pragma once
#include <string_view>

#include "base/load_failure.h"

class scene_player;

// Runs a material script (.QXM): creates the scene's materials, in block order, with their settings
// and textures. Picture names are relative to the script's folder unless absolute. Replaces any
// materials and textures the scene had. Returns the first failure.
load_failure load_material_script(const char* path, scene_player& scene);

// The same on a cleaned script text, path naming the script (its folder holds the pictures).
load_failure run_material_script(std::string_view text, const char* path, scene_player& scene);
