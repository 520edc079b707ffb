#pragma once
#include <array>
#include <cstdint>

// Value noise on small periodic lattices of pseudo-random floats, shared by the noise effects and the
// plasma's curves. The lattices are global, shared by every instance, and filled by the effects' init.

// The integer noise of n in (-128, 128], from 32-bit wrap-around arithmetic.
float integer_noise(int32_t n);

using plane_lattice_table = std::array<std::array<float, 16>, 16>;                      // [x][y]
using volume_lattice_table = std::array<std::array<std::array<float, 16>, 16>, 16>;   // [x][y][z]

// Entry i is integer_noise(i).
void fill_line_table();
const std::array<float, 16>& line_table();
// Entry [a][b] is integer_noise(a + 57 b).
void fill_plane_lattice();
const plane_lattice_table& plane_lattice();
// Entry [a][b][c] is integer_noise(a + 57 b + 1137 c), then each plane of constant c is filtered with
// the alternating signs of its eight neighbours (indices wrapping at 16).
void fill_volume_lattice();
const volume_lattice_table& volume_lattice();

// The smoothstep weight 3f^2 - 2f^3 of a fraction.
inline float smooth_weight(float f) { return 3.0f * f * f - 2.0f * f * f * f; }

// Integer part toward zero, saturated as the effects' coordinates are; lattice indices take its low 4 bits.
int32_t lattice_floor(float v);

// The lattice blended with smoothstep weights between the four (eight) entries around the point.
float lattice_value_2d(float x, float y);
float lattice_value_3d(float x, float y, float z);

// Octaves of lattice values, each with every coordinate doubled and the amplitude multiplied by the
// persistence; 0 for no octaves.
float fractal_noise_2d(float x, float y, float persistence, int octaves);
float fractal_noise_3d(float x, float y, float z, float persistence, int octaves);
