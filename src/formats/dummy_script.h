#pragma once
#include <string_view>

#include "base/fatal_error.h"

class scene_player;

// Runs a dummy script (.QXD) on a loaded scene: each "dummy" block names a dummy object and sets its
// billboard scales and texture. Dummies naming the same picture share one texture. Blocks naming no
// dummy and unknown keys are skipped. Picture names are relative to the script's folder unless
// absolute. Failures are fatal.
void load_dummy_script(const char* path, scene_player& scene);

// The same on a cleaned script text, path naming the script; the first failure ends the run and is
// returned instead of ending the program.
load_failure run_dummy_script(std::string_view text, const char* path, scene_player& scene);
