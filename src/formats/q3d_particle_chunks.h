#pragma once
#include <memory>

#include "formats/q3d_payload.h"

class scene_object;

// Readers of the chunks that create particle systems and the wind and gravity space warps. Each
// returns the new object, filled from the payload, for the loader to name and append; a payload that
// does not hold what it should is a failure through q3d_fail.
std::unique_ptr<scene_object> read_particle_chunk(q3d_payload& in);
std::unique_ptr<scene_object> read_wind_chunk(q3d_payload& in);
std::unique_ptr<scene_object> read_gravity_chunk(q3d_payload& in);
