#pragma once
#include "render_options.h"

// carnival-render --scene: one scene alone, drawn through the scene player into a frame of its own.
// Scene time S seconds is frame time S x scene_fps, looping over the scene's frames (frame count - 1
// frames a turn, the last frame being the first of the next turn). --at writes one frame; --from/--to
// draws frame n of the run at n / fps seconds, writing them to --out-dir or, without it, printing the
// frame rate reached. Returns the exit status.
int run_scene(const render_options& options);
