#pragma once
#include <string_view>

#include "base/fatal_error.h"

class scene_player;

// Runs a light script (.QXL) on a loaded scene: each "light" block names a light of the scene and
// sets its flare scales, its radii and its flare texture. Blocks naming no light and unknown keys are
// skipped. Picture names are relative to the script's folder unless absolute. Failures are fatal.
void load_light_script(const char* path, scene_player& scene);

// The same on a cleaned script text, path naming the script; the first failure ends the run and is
// returned instead of ending the program.
load_failure run_light_script(std::string_view text, const char* path, scene_player& scene);
