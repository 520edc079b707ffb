#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/q3d_writer.h"

// The Q3D writer's chunks for particle systems and the wind and gravity space warps, with their
// values as the file holds them. An empty parent writes the "has parent" flag 0.

struct q3d_particle_system {
    std::string parent;
    float emitter_width = 0.0f;
    float emitter_length = 0.0f;
    float speed = 0.0f;
    float variation = 0.0f;
    int32_t life = 0;   // frames
    int32_t start = 0;  // frame
    int32_t max_particles = 0;
    q3d_vec position;
    std::vector<std::string> warps;  // names of the wind and gravity objects acting on the particles
};

struct q3d_space_warp {
    std::string parent;
    float strength = 0.0f;
    float decay = 0.0f;
    int32_t shape = 0;  // 0 planar, otherwise spherical
    float turbulence = 0.0f;  // wind only, like frequency and scale
    float frequency = 0.0f;
    float scale = 0.0f;
    q3d_vec position;
};

void write_particle_chunk(q3d_writer& w, std::string_view name, const q3d_particle_system& p);
void write_wind_chunk(q3d_writer& w, std::string_view name, const q3d_space_warp& wind);
// A gravity chunk carries no turbulence, frequency or scale.
void write_gravity_chunk(q3d_writer& w, std::string_view name, const q3d_space_warp& gravity);
