#pragma once
#include <string_view>

#include "base/fatal_error.h"

class scene_player;

// Runs a material script (.QXM): creates the scene's materials, in block order, with their settings
// and textures. Picture names are relative to the script's folder unless absolute. Replaces any
// materials and textures the scene had. Failures are fatal.
void load_material_script(const char* path, scene_player& scene);

// The same on a cleaned script text, path naming the script (its folder holds the pictures); the first
// failure ends the run and is returned instead of ending the program.
load_failure run_material_script(std::string_view text, const char* path, scene_player& scene);
