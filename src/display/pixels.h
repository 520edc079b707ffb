#pragma once
#include <cstdint>

// Writes value into count consecutive words. Any count is safe (0, 1, odd).
void fill_pixels(uint32_t* destination, uint32_t value, uint32_t count);

// Copies count consecutive words forward; the ranges must not overlap. A count <= 0 copies nothing.
void copy_pixels(uint32_t* destination, const uint32_t* source, int32_t count);
