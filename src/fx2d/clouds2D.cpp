#include "fx2d/clouds2D.h"

#include "fx2d/noise_strip.h"
#include "fx2d/value_noise.h"

namespace {

// One octave into the row's sums: the blends across y on the planes iz and iz + 1, then across z.
// Kept out of line: inlined into render the compiler no longer vectorises it.
[[gnu::noinline]] void add_octave(float* __restrict sum, const float* __restrict a0, const float* __restrict b0,
                                  const float* __restrict a1, const float* __restrict b1, int32_t n, float wy,
                                  float wz, float amp) {
    for (int32_t k = 0; k < n; ++k) {
        const float near = a0[k] + (b0[k] - a0[k]) * wy;
        const float far = a1[k] + (b1[k] - a1[k]) * wy;
        sum[k] = sum[k] + (near + (far - near) * wz) * amp;
    }
}

}  // namespace

load_failure clouds2D::init() {
    fill_volume_lattice();
    return {};
}

void clouds2D::render(double t) {
    if (!target_) return;
    const volume_lattice_table& lattice = volume_lattice();
    const octave_amplitudes amplitude;
    const octave_cells z(float(2.0 * t));  // the same for every pixel
    // Per octave, plane (iz, iz + 1) and lattice row j: the blend across x at each column of the strip.
    float across[noise_octaves][2][16][noise_strip_width];
    draw_noise_strips(
        *target_, t,
        [&](int32_t k, const octave_cells& x) {
            for (int o = 0; o < noise_octaves; ++o) {
                const auto& left = lattice[size_t(x.index[o] & 15)];
                const auto& right = lattice[size_t((x.index[o] + 1) & 15)];
                for (int p = 0; p < 2; ++p) {
                    const size_t iz = size_t((z.index[o] + p) & 15);
                    for (size_t j = 0; j < 16; ++j)
                        across[o][p][j][k] = left[j][iz] + (right[j][iz] - left[j][iz]) * x.weight[o];
                }
            }
        },
        [&](float* sum, int32_t n, const octave_cells& y) {
            for (int o = 0; o < noise_octaves; ++o) {
                const int j0 = y.index[o] & 15, j1 = (y.index[o] + 1) & 15;
                add_octave(sum, across[o][0][j0], across[o][0][j1], across[o][1][j0], across[o][1][j1], n,
                           y.weight[o], z.weight[o], amplitude.value[o]);
            }
        });
}
