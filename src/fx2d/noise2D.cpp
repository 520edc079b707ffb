#include "fx2d/noise2D.h"

#include "fx2d/noise_strip.h"
#include "fx2d/value_noise.h"

namespace {

// One octave into the row's sums: the blend across y between the lattice rows iy and iy + 1.
// Kept out of line: inlined into render the compiler no longer vectorises it.
[[gnu::noinline]] void add_octave(float* __restrict sum, const float* __restrict a, const float* __restrict b,
                                  int32_t n, float w, float amp) {
    for (int32_t k = 0; k < n; ++k) sum[k] = sum[k] + (a[k] + (b[k] - a[k]) * w) * amp;
}

}  // namespace

load_failure noise2D::init() {
    fill_plane_lattice();
    return {};
}

void noise2D::render(double t) {
    if (!target_) return;
    const plane_lattice_table& lattice = plane_lattice();
    const octave_amplitudes amplitude;
    // Per octave and lattice row j: the blend across x at each column of the strip.
    float across[noise_octaves][16][noise_strip_width];
    draw_noise_strips(
        *target_, t,
        [&](int32_t k, const octave_cells& x) {
            for (int o = 0; o < noise_octaves; ++o) {
                const auto& left = lattice[size_t(x.index[o] & 15)];
                const auto& right = lattice[size_t((x.index[o] + 1) & 15)];
                for (size_t j = 0; j < 16; ++j) across[o][j][k] = left[j] + (right[j] - left[j]) * x.weight[o];
            }
        },
        [&](float* sum, int32_t n, const octave_cells& y) {
            for (int o = 0; o < noise_octaves; ++o)
                add_octave(sum, across[o][y.index[o] & 15], across[o][(y.index[o] + 1) & 15], n, y.weight[o],
                           amplitude.value[o]);
        });
}
