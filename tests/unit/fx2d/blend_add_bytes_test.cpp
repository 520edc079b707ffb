#include "display/pixel_blend.h"

#include <gtest/gtest.h>

// Every pair of byte values, in each of the four byte positions at once (with different neighbours, so
// a carry leaking into the next byte shows), against the plain per-byte definition.
TEST(blend_add_bytes, EveryBytePairSaturatesAlone) {
    int wrong = 0;
    for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t b = 0; b < 256; ++b) {
            const uint32_t x = a | (b << 8) | (a << 16) | ((255 - a) << 24);
            const uint32_t y = b | (a << 8) | ((255 - b) << 16) | (b << 24);
            uint32_t want = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const uint32_t sum = ((x >> shift) & 0xFF) + ((y >> shift) & 0xFF);
                want |= (sum > 255 ? 255u : sum) << shift;
            }
            wrong += blend_add_bytes(x, y) != want;
        }
    }
    EXPECT_EQ(wrong, 0);
}
