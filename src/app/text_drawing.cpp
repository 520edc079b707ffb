#include "app/text_drawing.h"

#include <algorithm>

#include "fx2d/font8x8.h"

void fill_rect(imagebuffer& picture, int x, int y, int width, int height, uint32_t colour) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + width, picture.width), y1 = std::min(y + height, picture.height);
    for (int py = y0; py < y1; ++py)
        std::fill(picture.pixels + picture.row_offsets[py] + x0, picture.pixels + picture.row_offsets[py] + x1, colour);
}

namespace {

// The font's code for an ASCII character: its own code where the font has the same glyph, else the
// font's small letter, symbol or bottom edge that looks like it.
unsigned char font_code(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 1);
    switch (c) {
    case '@': return 0;
    case '[': return 27;
    case '\\': return 28;
    case ']': return 29;
    case '_': return 104;
    default: return c;
    }
}

}  // namespace

int draw_text(imagebuffer& picture, int x, int y, std::string_view text, uint32_t colour, int right) {
    for (char ch : text) {
        if (x + font_glyph_size > right) break;
        const unsigned char c = font_code(ch);
        for (int row = 0; row < font_glyph_size; ++row) {
            const int py = y + row;
            if (py < 0 || py >= picture.height) continue;
            const uint8_t bits = font_row(c, row);
            for (int bit = 0; bit < font_glyph_size; ++bit) {
                const int px = x + bit;
                if ((bits & (0x80 >> bit)) && px >= 0 && px < picture.width)
                    picture.pixels[picture.row_offsets[py] + px] = colour;
            }
        }
        x += font_glyph_size;
    }
    return x;
}
