#pragma once

// Gradient noise on a 256-cell lattice, the classic construction: a permutation table hashes the
// cell corners to pseudo-random unit gradients, whose dot products with the offsets are blended with
// the curve t²(3 - 2t). The result lies roughly in [-1.5, 1.5].

// Builds the tables from the generator seeded with 1; every build gives the same tables.
void build_noise_tables();

// The noise at (x, y, z); needs the tables. Coordinates too large to place on the lattice (beyond
// about ±1e9, infinite or not a number) are taken as 0.
float noise3(float x, float y, float z);
