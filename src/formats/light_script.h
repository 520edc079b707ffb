#pragma once
#include <string_view>

#include "base/load_failure.h"

class scene_player;

// Runs a light script (.QXL) on a loaded scene: each "light" block names a light of the scene and
// sets its flare scales, its radii and its flare texture. Blocks naming no light and unknown keys are
// skipped. Picture names are relative to the script's folder unless absolute. Returns the first failure.
load_failure load_light_script(const char* path, scene_player& scene);

// The same on a cleaned script text, path naming the script (its folder holds the pictures).
load_failure run_light_script(std::string_view text, const char* path, scene_player& scene);
