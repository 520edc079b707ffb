#include "app/text_drawing.h"

#include <gtest/gtest.h>

#include <string>

#include "fx2d/font8x8.h"

namespace {

// The glyph drawn at the picture's top-left corner, row by row as the font stores it.
std::string drawn_rows(const char* text) {
    imagebuffer picture(8, 8);
    for (int32_t i = 0; i < picture.count; ++i) picture.pixels[i] = 0;
    draw_text(picture, 0, 0, text, 0xFFFFFF);
    std::string rows;
    for (int y = 0; y < 8; ++y) {
        uint8_t bits = 0;
        for (int x = 0; x < 8; ++x)
            if (picture.pixels[picture.row_offsets[y] + x]) bits |= uint8_t(0x80 >> x);
        rows += char(bits);
    }
    return rows;
}

std::string glyph(unsigned char code) {
    std::string rows;
    for (int row = 0; row < 8; ++row) rows += char(font_row(code, row));
    return rows;
}

// ASCII text in the font: small letters and the characters the font keeps elsewhere through their
// look-alikes (a file name's underscore is the bottom edge, not the font's triangle at 95).
TEST(draw_text, AsciiThroughTheFontsLookAlikes) {
    const struct {
        const char* text;
        unsigned char code;
    } cases[] = {{"a", 1}, {"z", 26}, {"A", 'A'}, {"7", '7'}, {".", '.'}, {"@", 0},
                 {"[", 27}, {"\\", 28}, {"]", 29}, {"_", 104}};
    for (const auto& c : cases) EXPECT_EQ(drawn_rows(c.text), glyph(c.code)) << c.text;
    EXPECT_EQ(glyph(104), std::string(7, '\0') + char(0xFF));
}

}  // namespace
