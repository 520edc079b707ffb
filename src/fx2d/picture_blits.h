#pragma once
#include "display/pixel_view.h"
#include "display/pixel_blend.h"
#include "fx2d/byte_runs.h"
#include "fx2d/clip.h"

#include <cstddef>
#include <cstring>

// Rectangle draws of a picture onto a target, cut to the target so that no placement can write
// outside it. Each blend is a type so that the inner loops carry no mode test; the loops are plain
// per-pixel runs that the compiler turns into several pixels per step.

struct copy_blend {
    static void run(uint32_t* d, const uint32_t* s, int32_t n) { std::memcpy(d, s, size_t(n) * 4); }
};

struct half_blend {
    static uint32_t apply(uint32_t s, uint32_t d) { return blend_half(s, d); }
};

// All four bytes saturate, the top one included.
struct add_bytes_blend {
    static uint32_t apply(uint32_t s, uint32_t d) { return blend_add_bytes(s, d); }
    static void run(uint32_t* d, const uint32_t* s, int32_t n) { add_bytes_run(d, s, n); }
};

// The three colour bytes saturate; the target keeps its top byte.
struct add_colour_blend {
    static uint32_t apply(uint32_t s, uint32_t d) {
        return (d & 0xFF000000u) | (blend_add_bytes(s & 0x00FFFFFFu, d) & 0x00FFFFFFu);
    }
};

// A picture's pixels as a view (a texture filled by hand may leave its own view unset); an empty
// view when the fields do not describe a whole picture.
inline pixel_view picture_view(uint32_t* pixels, int32_t width, int32_t height, int32_t count) {
    if (!pixels || width <= 0 || height <= 0 || int64_t(width) * height > count) return {};
    return {pixels, width, height, count, nullptr};
}

template <class Blend>
inline void blend_run(uint32_t* d, const uint32_t* s, int32_t n) {
    if constexpr (requires { Blend::run(d, s, n); }) {
        Blend::run(d, s, n);
    } else {
        for (int32_t i = 0; i < n; ++i) d[i] = Blend::apply(s[i], d[i]);
    }
}

// The picture with its top-left corner at (x, y), one source pixel per target pixel.
template <class Blend>
void blit_unscaled(const pixel_view& src, int64_t x, int64_t y, const pixel_view& dst) {
    const clipped_run cols = clip_run(x, src.width, dst.width);
    const clipped_run rows = clip_run(y, src.height, dst.height);
    if (cols.count == 0 || rows.count == 0) return;
    for (int32_t r = 0; r < rows.count; ++r) {
        const uint32_t* s = src.pixels + size_t(rows.skip + r) * size_t(src.width) + size_t(cols.skip);
        uint32_t* d = dst.pixels + dst.row_offsets[rows.start + r] + cols.start;
        blend_run<Blend>(d, s, cols.count);
    }
}

// The picture stretched nearest-neighbour to width x height at (x, y), stepping the source in 16.16.
template <class Blend>
void blit_scaled(const pixel_view& src, int64_t x, int64_t y, int64_t width, int64_t height,
                 const pixel_view& dst) {
    if (width <= 0 || height <= 0) return;
    const clipped_run cols = clip_run(x, width, dst.width);
    const clipped_run rows = clip_run(y, height, dst.height);
    if (cols.count == 0 || rows.count == 0) return;
    const int64_t x_step = int64_t(src.width) * 65536 / width;
    const int64_t y_step = int64_t(src.height) * 65536 / height;
    const int64_t column_start = x_step * cols.skip;  // the source column that belongs at the cut
    int64_t row_accumulator = y_step * rows.skip;
    for (int32_t r = 0; r < rows.count; ++r) {
        int64_t accumulator = (row_accumulator & ~int64_t(0xFFFF)) * src.width + column_start;
        uint32_t* d = dst.pixels + dst.row_offsets[rows.start + r] + cols.start;
        for (int32_t c = 0; c < cols.count; ++c) {
            const uint32_t s = src.pixels[accumulator >> 16];
            if constexpr (requires { Blend::apply(s, s); }) {
                d[c] = Blend::apply(s, d[c]);
            } else {
                d[c] = s;
            }
            accumulator += x_step;
        }
        row_accumulator += y_step;
    }
}
