#pragma once
#include "engine3d/float_track.h"
#include "engine3d/rotation_track.h"
#include "engine3d/vector_track.h"

class q3d_payload;

// Track payloads: key type byte, key count, keys. Each reader replaces the track's keys and sets the
// flag of the key type; points get the y/z exchange.
void read_vector_track(q3d_payload& in, vector_track& track);
// value_scale multiplies every value and tangent after reading (-1 for roll, degrees for materials).
void read_float_track(q3d_payload& in, float_track& track, float value_scale);
// The caller sets the flags first: the accumulated angles depend on TRACK_RELATIVE.
void read_rotation_track(q3d_payload& in, rotation_track& track);
// The short vector track of patch control points: key type byte, key count, keys of frame and value,
// plus the five parameters for TCB keys only (every other key gets them 0). No flag is set.
void read_patch_track(q3d_payload& in, vector_track& track);
