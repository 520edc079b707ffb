#pragma once
#include <cstdint>

// One row of the bump layer eight pixels at a time with AVX2: for each column j of 0 .. w - 1, the light
// index v x w + u from the heights h (h[-1] and h[w] being the neighbouring rows' end pixels, the rows
// above and below at -w and +w), u and v held to 0 .. max_u and 0 .. max_v, then out[j] = blend_add of
// that light and source[j]. Call only where the processor runs AVX2.
void bump_row_avx2(const int16_t* h, int32_t i, int32_t w, int16_t max_u, int16_t max_v, const uint32_t* light,
                   const uint32_t* source, uint32_t* out);
