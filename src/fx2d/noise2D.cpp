#include "fx2d/noise2D.h"

#include "fx2d/noise_strip.h"
#include "fx2d/value_noise.h"

#include <algorithm>

namespace {

// One octave into the row's sums: the blend across y between the lattice rows iy and iy + 1.
// Kept out of line: inlined into render the compiler no longer vectorises it.
[[gnu::noinline]] void add_octave(float* __restrict sum, const float* __restrict a, const float* __restrict b, int32_t n, float w,
                float amp) {
    for (int32_t k = 0; k < n; ++k) sum[k] = sum[k] + (a[k] + (b[k] - a[k]) * w) * amp;
}

}  // namespace

void noise2D::init() { fill_plane_lattice(); }

void noise2D::render(double t) {
    if (!target_) return;
    const plane_lattice_table& lattice = plane_lattice();
    const octave_amplitudes amplitude;
    constexpr int S = noise_strip_width;
    // Per octave and lattice row j: the blend across x at each column of the strip.
    float across[noise_octaves][16][S];
    int32_t row_index[noise_octaves];
    float row_weight[noise_octaves];
    float sum[S];

    float x = float(2.0 * t);  // accumulated column by column, the same in every row
    for (int32_t c0 = 0; c0 < target_->width; c0 += S) {
        const int32_t n = std::min<int32_t>(S, target_->width - c0);
        for (int32_t k = 0; k < n; ++k, x = x + noise_column_step) {
            float xo = x;
            for (int o = 0; o < noise_octaves; ++o, xo = xo * 2.0f) {
                const int32_t ix = lattice_floor(xo);
                const float w = smooth_weight(xo - float(ix));
                const auto& left = lattice[size_t(ix & 15)];
                const auto& right = lattice[size_t((ix + 1) & 15)];
                for (int j = 0; j < 16; ++j) across[o][j][k] = left[size_t(j)] + (right[size_t(j)] - left[size_t(j)]) * w;
            }
        }
        float y = 0.0f;
        for (int32_t r = 0; r < target_->height; ++r, y = y + noise_row_step) {
            float yo = y;
            for (int o = 0; o < noise_octaves; ++o, yo = yo * 2.0f) {
                row_index[o] = lattice_floor(yo);
                row_weight[o] = smooth_weight(yo - float(row_index[o]));
            }
            std::fill(sum, sum + n, 0.0f);
            for (int o = 0; o < noise_octaves; ++o) {
                add_octave(sum, across[o][row_index[o] & 15], across[o][(row_index[o] + 1) & 15], n, row_weight[o],
                           amplitude.value[o]);
            }
            uint32_t* out = target_->pixels + target_->row_offsets[r] + c0;
            for (int32_t k = 0; k < n; ++k) out[k] = uint32_t(noise_level(sum[k])) * 0x010101u;
        }
    }
}
