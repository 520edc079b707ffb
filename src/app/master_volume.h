#pragma once
#include <cstddef>
#include <cstdint>

// The music's master volume: an integer from 0 (silent) to 256 (the module as decoded). The player and
// the capture both turn it into gain here, so a recorded soundtrack sounds as the program plays it.
inline constexpr int full_master_volume = 256;

// What the player keeps of a requested volume.
int clamp_master_volume(int volume);

// Scales 16-bit samples by a master volume, each truncated toward zero.
void apply_master_volume(int16_t* samples, size_t count, int volume);
