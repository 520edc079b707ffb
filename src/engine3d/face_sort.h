#pragma once
#include <cstdint>

struct face3D;

// In-place quicksorts of face pointers by their depth key, with the middle element as pivot.
void sort_nearest_first(face3D** faces, int32_t count);   // ascending depth: zsorting materials
void sort_farthest_first(face3D** faces, int32_t count);  // descending depth: transparent faces
