/*
 * Draws one row of the bump layer. For each column, the slopes of the 16-bit heights across and
 * down offset the pixel's own position to give a light-map coordinate (u, v), clamped to the map.
 * The light found there is added to the source pixel, each channel capped at 255. The main loop
 * does eight columns per pass: 128-bit arithmetic for the coordinates, then a 256-bit gather and
 * blend. A scalar loop finishes the last w mod 8 columns with the same formulas.
 */
#include <immintrin.h>

#include "fx2d/bump_row.h"

void bump_row_avx2(const int16_t* h, int32_t i, int32_t w, int16_t max_u, int16_t max_v, const uint32_t* light,
                   const uint32_t* source, uint32_t* out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i top_u = _mm_set1_epi16(max_u), top_v = _mm_set1_epi16(max_v);
    const __m128i row = _mm_set1_epi16(int16_t(i));
    const __m128i eight = _mm_set1_epi16(8);
    // (v, u) pairs times (w, 1), each pair summed: v x w + u in 32 bits.
    const __m256i width_and_one = _mm256_set1_epi32(int32_t(uint32_t(uint16_t(w)) | (1u << 16)));
    // Clearing the low bit of green and red leaves room for the carries of blue and green, which
    // land in bits 8 and 16, while red's lands in bit 24. Subtracting each carry shifted down by 8
    // turns it into 0xFF across its channel.
    const __m256i mask = _mm256_set1_epi32(0xFEFEFF), carries = _mm256_set1_epi32(0x1010100);
    __m128i column = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
    auto load = [](const int16_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    int32_t j = 0;
    for (; j + 8 <= w; j += 8) {
        const __m128i gx = _mm_sub_epi16(load(h + j + 1), load(h + j - 1));
        const __m128i gy = _mm_sub_epi16(load(h + j + w), load(h + j - w));
        const __m128i u = _mm_min_epi16(_mm_max_epi16(_mm_add_epi16(_mm_add_epi16(gx, gx), column), zero), top_u);
        const __m128i v = _mm_min_epi16(_mm_max_epi16(_mm_add_epi16(_mm_add_epi16(gy, gy), row), zero), top_v);
        const __m256i pairs = _mm256_or_si256(_mm256_cvtepu16_epi32(v), _mm256_slli_epi32(_mm256_cvtepu16_epi32(u), 16));
        const __m256i lit = _mm256_i32gather_epi32(reinterpret_cast<const int*>(light), _mm256_madd_epi16(pairs, width_and_one), 4);
        const __m256i below = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + j));
        // blend_add: the sum of the masked words, each overflowed channel then set to 255.
        const __m256i sum = _mm256_add_epi32(_mm256_and_si256(lit, mask), _mm256_and_si256(below, mask));
        const __m256i carry = _mm256_and_si256(sum, carries);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j), _mm256_or_si256(sum, _mm256_sub_epi32(carry, _mm256_srli_epi32(carry, 8))));
        column = _mm_add_epi16(column, eight);
    }
    for (; j < w; ++j) {
        int u = 2 * (h[j + 1] - h[j - 1]) + j;
        int v = 2 * (h[j + w] - h[j - w]) + i;
        u = u < 0 ? 0 : (u > max_u ? max_u : u);
        v = v < 0 ? 0 : (v > max_v ? max_v : v);
        const uint32_t a = light[v * w + u], b = source[j];
        const uint32_t sum = (a & 0xFEFEFFu) + (b & 0xFEFEFFu);
        const uint32_t carry = sum & 0x1010100u;
        out[j] = sum | (carry - (carry >> 8));
    }
}
