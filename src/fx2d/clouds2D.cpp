#include "fx2d/clouds2D.h"

#include "fx2d/noise_strip.h"
#include "fx2d/value_noise.h"

#include <algorithm>

namespace {

// One octave into the row's sums: the blends across y on the planes iz and iz + 1, then across z.
// Kept out of line: inlined into render the compiler no longer vectorises it.
[[gnu::noinline]] void add_octave(float* __restrict sum, const float* __restrict a0, const float* __restrict b0,
                const float* __restrict a1, const float* __restrict b1, int32_t n, float wy, float wz, float amp) {
    for (int32_t k = 0; k < n; ++k) {
        const float near = a0[k] + (b0[k] - a0[k]) * wy;
        const float far = a1[k] + (b1[k] - a1[k]) * wy;
        sum[k] = sum[k] + (near + (far - near) * wz) * amp;
    }
}

}  // namespace

void clouds2D::init() { fill_volume_lattice(); }

void clouds2D::render(double t) {
    if (!target_) return;
    const volume_lattice_table& lattice = volume_lattice();
    const octave_amplitudes amplitude;
    constexpr int S = noise_strip_width;
    // z is the same for every pixel: per octave, its two lattice planes and their weight.
    int32_t plane_index[noise_octaves];
    float plane_weight[noise_octaves];
    float z = float(2.0 * t);
    for (int o = 0; o < noise_octaves; ++o, z = z * 2.0f) {
        plane_index[o] = lattice_floor(z);
        plane_weight[o] = smooth_weight(z - float(plane_index[o]));
    }
    // Per octave, plane (iz, iz + 1) and lattice row j: the blend across x at each column of the strip.
    float across[noise_octaves][2][16][S];
    int32_t row_index[noise_octaves];
    float row_weight[noise_octaves];
    float sum[S];

    float x = float(2.0 * t);
    for (int32_t c0 = 0; c0 < target_->width; c0 += S) {
        const int32_t n = std::min<int32_t>(S, target_->width - c0);
        for (int32_t k = 0; k < n; ++k, x = x + noise_column_step) {
            float xo = x;
            for (int o = 0; o < noise_octaves; ++o, xo = xo * 2.0f) {
                const int32_t ix = lattice_floor(xo);
                const float w = smooth_weight(xo - float(ix));
                const auto& left = lattice[size_t(ix & 15)];
                const auto& right = lattice[size_t((ix + 1) & 15)];
                for (int p = 0; p < 2; ++p) {
                    const size_t iz = size_t((plane_index[o] + p) & 15);
                    for (int j = 0; j < 16; ++j) {
                        const float l = left[size_t(j)][iz], rr = right[size_t(j)][iz];
                        across[o][p][j][k] = l + (rr - l) * w;
                    }
                }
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
                const int j0 = row_index[o] & 15, j1 = (row_index[o] + 1) & 15;
                add_octave(sum, across[o][0][j0], across[o][0][j1], across[o][1][j0], across[o][1][j1], n,
                           row_weight[o], plane_weight[o], amplitude.value[o]);
            }
            uint32_t* out = target_->pixels + target_->row_offsets[r] + c0;
            for (int32_t k = 0; k < n; ++k) out[k] = uint32_t(noise_level(sum[k])) * 0x010101u;
        }
    }
}
