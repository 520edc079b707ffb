#pragma once
#include "formats/q3d_writer.h"
#include "import_context.h"
#include "node_motion.h"

// The engine's camera looks from a position at a target, turned about that line by a roll: the roll
// (radians) that makes `up` the camera's up for the direction from position to target, in engine space.
float camera_roll(const vector3D& direction, const vector3D& up);

// The model's cameras, at most the scene's 20, as camera chunks: position, target, roll, the full
// horizontal field of view and the near and far planes. A camera whose node (or a parent) moves gets
// position, target and roll tracks sampled at every frame. Returns how many were written.
int write_cameras(q3d_writer& w, import_context& context, const node_motion& motion);
