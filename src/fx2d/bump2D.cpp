#include "fx2d/bump2D.h"

#include "display/pixel_blend.h"
#include "fx2d/bump_row.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Height of a pixel: red + green, 0 ... 510.
inline int height_of(uint32_t p) { return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF); }

void borrow(texture& into, uint32_t* pixels, int32_t width, int32_t height, const pixel_view& view) {
    into.width = width;
    into.height = height;
    into.count = width * height;
    into.pixels = pixels;
    into.data = reinterpret_cast<uint8_t*>(pixels);
    into.format = 2;
    into.view = view;
}

// Light index v x w + u of each pixel of row i, h being the row's heights (flat: h[-1] and h[w] are
// the neighbouring rows' end pixels). Sixteen bits hold every value (slopes within +-1020, positions
// below 16384 + 1020); with SSE2 eight pixels go per step and one multiply-add forms v x w + u.
void light_indices(const int16_t* h, int32_t i, int32_t w, int16_t max_u, int16_t max_v, int32_t* index) {
    int32_t j = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i top_u = _mm_set1_epi16(max_u), top_v = _mm_set1_epi16(max_v);
    const __m128i row = _mm_set1_epi16(int16_t(i));
    const __m128i width_and_one = _mm_set1_epi32(int32_t(uint32_t(uint16_t(w)) | (1u << 16)));
    __m128i column = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
    const __m128i eight = _mm_set1_epi16(8);
    auto load = [](const int16_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    for (; j + 8 <= w; j += 8) {
        const __m128i gx = _mm_sub_epi16(load(h + j + 1), load(h + j - 1));
        const __m128i gy = _mm_sub_epi16(load(h + j + w), load(h + j - w));
        const __m128i u = _mm_min_epi16(_mm_max_epi16(_mm_add_epi16(_mm_add_epi16(gx, gx), column), zero), top_u);
        const __m128i v = _mm_min_epi16(_mm_max_epi16(_mm_add_epi16(_mm_add_epi16(gy, gy), row), zero), top_v);
        // (v, u) pairs times (w, 1), each pair summed: v x w + u in 32 bits.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(index + j), _mm_madd_epi16(_mm_unpacklo_epi16(v, u), width_and_one));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(index + j + 4), _mm_madd_epi16(_mm_unpackhi_epi16(v, u), width_and_one));
        column = _mm_add_epi16(column, eight);
    }
#endif
    for (; j < w; ++j) {
        const int u = std::clamp(2 * (h[j + 1] - h[j - 1]) + j, 0, int(max_u));
        const int v = std::clamp(2 * (h[j + w] - h[j - w]) + i, 0, int(max_v));
        index[j] = v * w + u;
    }
}

}  // namespace

load_failure bump2D::load_heightmap(const char* file) { return heightmap.load(file, 2, "bump2D: heightmap file not found!"); }

void bump2D::set_heightmap_texture(const texture& source) {
    borrow(heightmap, source.pixels, source.width, source.height, source.view);
}

void bump2D::set_heightmap_buffer(imagebuffer& source) {
    borrow(heightmap, source.pixels, source.width, source.height, source.view());
}

load_failure bump2D::load_lightmap(const char* file) { return lightmap.load(file, 2, "bump2D: lightmap file not found!"); }

load_failure bump2D::init() {
    if (!target_) return {"bump2D: init() error: imagebuffer not assigned"};
    if (!heightmap.pixels || heightmap.width != target_->width || heightmap.height != target_->height)
        return {"bump error: dimensioni diverse di heightmap e imagebuffer"};
    if (!lightmap.pixels || lightmap.width < target_->width)
        return {"bump2D: init() error: lightmap narrower than the imagebuffer"};
    if (lightmap.height > target_->height)
        return {"bump2D: init() error: lightmap taller than the imagebuffer"};
    if (target_->width > max_side || target_->height > max_side)
        return {"bump2D: init() error: imagebuffer wider or taller than 16384 pixels"};
    if (heightmap.pixels == target_->pixels)
        return {"bump2D: init() error: heightmap is the target imagebuffer"};
    const int32_t rows = target_->height - rows_left_below - first_row;
    if (rows > 0) {
        heights_.assign(size_t(rows + 2) * size_t(target_->width), 0);
        light_index_.assign(size_t(target_->width), 0);
        light_row_.assign(size_t(target_->width), 0);
    }
    form_ = choose_simd_form();
    return {};
}

void bump2D::render(double) {
    const int32_t w = target_ ? target_->width : 0;
    const int32_t last_row = target_ ? target_->height - rows_left_below - 1 : 0;
    // Nothing to draw, or maps changed since init in a way it would have refused.
    if (last_row < first_row || w > max_side || target_->height > max_side || !heightmap.pixels ||
        heightmap.width != w || heightmap.height != target_->height || !lightmap.pixels ||
        lightmap.width < w || lightmap.height > target_->height || lightmap.height <= 0 ||
        heights_.size() != size_t(last_row - first_row + 3) * size_t(w))
        return;
    const int32_t* rows = target_->row_offsets;

    // Heights of the rows the slopes read (first_row - 1 ... last_row + 1), in one flat pass.
    const uint32_t* source = heightmap.pixels + rows[first_row - 1];
    int16_t* heights = heights_.data();
    for (size_t k = 0; k < heights_.size(); ++k) heights[k] = int16_t(height_of(source[k]));

    const int16_t max_u = int16_t(std::min(lightmap.width, 32767) - 1), max_v = int16_t(lightmap.height - 1);
    const uint32_t* light = lightmap.pixels;
    int32_t* index = light_index_.data();
    uint32_t* lit = light_row_.data();
    for (int32_t i = first_row; i <= last_row; ++i) {
        // Flat indexing: column -1 is the last pixel of the row above, column w the first of the next.
        const int16_t* h = heights + size_t(i - first_row + 1) * size_t(w);
        const uint32_t* s = heightmap.pixels + rows[i] + 1;
        uint32_t* p = target_->pixels + rows[i] + 1;
#if defined(CARNIVAL_HAVE_AVX2)
        if (form_ == simd_form::avx2) {
            bump_row_avx2(h, i, w, max_u, max_v, light, s, p);
            continue;
        }
#endif
        light_indices(h, i, w, max_u, max_v, index);
        // The lookups alone, then the blend as a plain run the compiler does four pixels at a time.
        // Unrolled: the look-ups are independent, and the loop's own counting was half of each one.
#pragma GCC unroll 4
        for (int32_t j = 0; j < w; ++j) lit[j] = light[index[j]];
        for (int32_t j = 0; j < w; ++j) p[j] = blend_add(lit[j], s[j]);
    }
}
