#include "fx2d/font8x8.h"

#include <gtest/gtest.h>

#include <array>

// The glyphs that fix the look of the show's boxes and the two samples of the letter style.
TEST(font8x8, GivenGlyphsAreExact) {
    struct { unsigned char code; std::array<uint8_t, 8> rows; } cases[] = {
        {' ', {0, 0, 0, 0, 0, 0, 0, 0}},
        {'a', {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}},
        {'e', {0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0}},
        {'j', {0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03}},
        {'x', {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0}},
        {'y', {0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF}},
        {'0', {0x3C, 0x66, 0x6E, 0x76, 0x66, 0x66, 0x3C, 0x00}},
        {'A', {0x18, 0x3C, 0x66, 0x7E, 0x66, 0x66, 0x66, 0x00}},
        {64, {0, 0, 0, 0xFF, 0xFF, 0, 0, 0}},
    };
    for (const auto& c : cases)
        for (int row = 0; row < 8; ++row)
            EXPECT_EQ(font_row(c.code, row), c.rows[size_t(row)]) << "glyph " << int(c.code) << " row " << row;
}

TEST(font8x8, UpperHalfIsTheInverseExceptGlyph128Row5) {
    int differing_rows = 0;
    for (int c = 0; c < 128; ++c) {
        for (int row = 0; row < 8; ++row) {
            uint8_t inverse = uint8_t(~font_row(static_cast<unsigned char>(c), row));
            uint8_t upper = font_row(static_cast<unsigned char>(c + 128), row);
            if (c == 0 && row == 5) {
                EXPECT_NE(upper, inverse);
                ++differing_rows;
            } else {
                EXPECT_EQ(upper, inverse) << "glyph " << c + 128 << " row " << row;
            }
        }
    }
    EXPECT_EQ(differing_rows, 1);
}

// Every glyph of a letter, digit or punctuation mark below 128 has ink, and no two of them are equal,
// so no character is drawn as another or as a blank.
TEST(font8x8, PrintableGlyphsAreDistinctAndInked) {
    auto glyph = [](int c) {
        std::array<uint8_t, 8> rows{};
        for (int r = 0; r < 8; ++r) rows[size_t(r)] = font_row(static_cast<unsigned char>(c), r);
        return rows;
    };
    for (int a = 0; a < 128; ++a) {
        if (a == ' ') continue;
        EXPECT_NE(glyph(a), (std::array<uint8_t, 8>{})) << "glyph " << a << " is blank";
        for (int b = a + 1; b < 128; ++b) EXPECT_NE(glyph(a), glyph(b)) << a << " and " << b;
    }
}
