#pragma once
#include <string_view>

#include "base/load_failure.h"

class scene_player;

// Runs a dummy script (.QXD) on a loaded scene: each "dummy" block names a dummy object and sets its
// billboard scales and texture. Dummies naming the same picture share one texture. Blocks naming no
// dummy and unknown keys are skipped. Picture names are relative to the script's folder unless
// absolute. Returns the first failure.
load_failure load_dummy_script(const char* path, scene_player& scene);

// The same on a cleaned script text, path naming the script (its folder holds the pictures).
load_failure run_dummy_script(std::string_view text, const char* path, scene_player& scene);
