#include "fx2d/tomato2D.h"

#include "display/pixels.h"

#include <algorithm>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// diff[k] = colour_difference(a[k], b[k]) for n pixels. With SSE2 four at a time: the colour bytes
// widen to 16 bits, and one multiply-add squares and sums blue with green and red with the (cleared)
// top byte.
void differences(const uint32_t* a, const uint32_t* b, int32_t* diff, int32_t n) {
    int32_t k = 0;
#if defined(__SSE2__)
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF), zero = _mm_setzero_si128();
    for (; k + 4 <= n; k += 4) {
        const __m128i pa = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k)), colour);
        const __m128i pb = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k)), colour);
        const __m128i dlo = _mm_sub_epi16(_mm_unpacklo_epi8(pa, zero), _mm_unpacklo_epi8(pb, zero));
        const __m128i dhi = _mm_sub_epi16(_mm_unpackhi_epi8(pa, zero), _mm_unpackhi_epi8(pb, zero));
        const __m128i slo = _mm_madd_epi16(dlo, dlo), shi = _mm_madd_epi16(dhi, dhi);  // (bg, r) per pixel
        // Add each pixel's two halves, then keep one copy of each of the four sums.
        const __m128i tlo = _mm_add_epi32(slo, _mm_shuffle_epi32(slo, _MM_SHUFFLE(2, 3, 0, 1)));
        const __m128i thi = _mm_add_epi32(shi, _mm_shuffle_epi32(shi, _MM_SHUFFLE(2, 3, 0, 1)));
        const __m128 packed = _mm_shuffle_ps(_mm_castsi128_ps(tlo), _mm_castsi128_ps(thi), _MM_SHUFFLE(2, 0, 2, 0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(diff + k), _mm_castps_si128(packed));
    }
#endif
    for (; k < n; ++k) diff[k] = colour_difference(a[k], b[k]);
}

// The sum and the largest value of a c x c block of differences whose rows start at rows[i] + x.
struct block_totals {
    int32_t sum, largest;
};

block_totals block_sum(const int32_t* diff, const int32_t* rows, int32_t y, int32_t x, int32_t c) {
    int32_t sum = 0, largest = 0;
    int32_t k0 = 0;
#if defined(__SSE2__)
    __m128i vsum = _mm_setzero_si128(), vmax = _mm_setzero_si128();
    const int32_t whole = c & ~3;
    for (int32_t i = y; i < y + c; ++i) {
        const int32_t* d = diff + rows[i] + x;
        for (int32_t k = 0; k < whole; k += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + k));
            vsum = _mm_add_epi32(vsum, v);
            const __m128i greater = _mm_cmpgt_epi32(v, vmax);
            vmax = _mm_or_si128(_mm_and_si128(greater, v), _mm_andnot_si128(greater, vmax));
        }
    }
    alignas(16) int32_t lanes[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), vsum);
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes + 4), vmax);
    sum = lanes[0] + lanes[1] + lanes[2] + lanes[3];
    largest = std::max(std::max(lanes[4], lanes[5]), std::max(lanes[6], lanes[7]));
    k0 = whole;
#endif
    for (int32_t i = y; i < y + c; ++i) {
        const int32_t* d = diff + rows[i] + x;
        for (int32_t k = k0; k < c; ++k) {
            sum += d[k];
            largest = std::max(largest, d[k]);
        }
    }
    return {sum, largest};
}

}  // namespace

load_failure tomato2D::init() {
    if (!target_) return {"tomato2D: init() error: imagebuffer not assigned"};
    painting_ = std::make_unique<imagebuffer>(target_->width, target_->height);
    difference_.assign(size_t(target_->count), 0);
    return {};
}

// Each pass compares the picture with the painting as it stood before the pass. All its differences
// are taken before it paints anything, so the painting itself serves as that reference and needs no
// copy.
void tomato2D::render(double) {
    if (!target_ || !painting_ || painting_->width != target_->width || painting_->height != target_->height) return;
    const size_t bytes = size_t(target_->count) * sizeof(uint32_t);
    std::memset(painting_->pixels, 0, bytes);
    pass(4);
    pass(4);
    pass(2);
    std::memcpy(target_->pixels, painting_->pixels, bytes);
}

void tomato2D::pass(int a) {
    if (a == 0) a = 1;
    const int32_t c = 2 * a;
    cell_area_ = c * c;
    threshold_ = c * c * 4096;
    const imagebuffer& s = *target_;
    imagebuffer& o = *painting_;
    const int32_t* rows = s.row_offsets;
    int32_t* diff = difference_.data();
    differences(s.pixels, o.pixels, diff, s.count);

    for (int32_t y = 0; y < s.height - c; y += c - 1) {
        for (int32_t x = 0; x < s.width - c; x += c - 1) {
            const block_totals block = block_sum(diff, rows, y, x, c);
            if (block.sum <= threshold_) continue;
            // The first pixel, in scan order, with the largest difference.
            int32_t best_row = y, best_offset = -1;
            for (int32_t i = y; i < y + c && best_offset < 0; ++i) {
                const int32_t* d = diff + rows[i] + x;
                for (int32_t k = 0; k < c; ++k)
                    if (d[k] == block.largest) {
                        best_row = i;
                        best_offset = k;
                        break;
                    }
            }
            // Columns counted back from the block's right edge, as the painting always placed them.
            const int32_t column = x + c - best_offset;
            if (!(a < column && column + a < o.width - 1 && a < best_row && best_row + a < o.height - 1)) continue;
            const uint32_t colour = s.pixels[rows[best_row] + column];
            for (int32_t i = best_row - a; i < best_row + a; ++i)
                fill_pixels(o.pixels + o.row_offsets[i] + column - a, colour, uint32_t(c));
        }
    }
}

load_failure tomato2D::blur_image(const imagebuffer& source, imagebuffer& destination) {
    // The destination is written through the source's rows: a height that differs would reach past it.
    if (source.width != destination.width || source.height != destination.height)
        return {"tomato2D::blur_image err: difference in dimensions"};
    const int32_t w = source.width, h = source.height;
    for (int32_t y = 1; y < h - 1; ++y) {
        const uint32_t* above = source.pixels + source.row_offsets[y - 1];
        const uint32_t* row = source.pixels + source.row_offsets[y];
        const uint32_t* below = source.pixels + source.row_offsets[y + 1];
        uint32_t* out = destination.pixels + destination.row_offsets[y];
        for (int32_t x = 1; x < w - 1; ++x) {
            uint32_t mixed = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                const uint32_t sum = ((row[x] >> shift) & 0xFF) + ((row[x - 1] >> shift) & 0xFF) +
                                     ((row[x + 1] >> shift) & 0xFF) + ((above[x] >> shift) & 0xFF) +
                                     ((below[x] >> shift) & 0xFF);
                mixed |= (sum / 5) << shift;
            }
            out[x] = (out[x] & 0xFF000000u) | mixed;
        }
    }
    return {};
}
