#pragma once
#include <string>

#include "formats/q3d_writer.h"

// The fair's particles: a golden fountain of sparks over the big top falling back under gravity,
// soap bubbles rising from the carousel's finial and blown across the plaza, and fireworks bursting
// in the night sky, one after another through the scene. Their sprites are JPEG pictures (the engine
// reads particle textures as JPEG), added to the picture.

inline constexpr const char* particle_texture_files[] = {
    "marelo_spark.jpg",   // a gold star spark
    "marelo_bubble.jpg",  // a soap-bubble ring with a glint
    "marelo_rose.jpg",    // firework stars in three colours
    "marelo_aqua.jpg",
    "marelo_lime.jpg",
};

void make_particle_textures(const std::string& folder);
// The wind, gravity and particle-system chunks; written after the meshes, warps before the systems
// so that every system sees its warps' forces of the same frame.
void write_particles(q3d_writer& w);
// The particle script marelo.QXP: emission, sprites and the warps' settings.
std::string particle_script();
