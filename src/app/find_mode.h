#pragma once
#include <cstdint>

struct display_settings;

// Index of the first mode of devices[device], in list order, with exactly this width, height and bit
// count; -1 when there is none.
int find_mode(const display_settings* devices, int device, uint32_t width, uint32_t height, int bits);
