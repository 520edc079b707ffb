/*
 * Draws filled rectangles and 8x8-font text into an imagebuffer, clipping each pixel to the
 * picture. draw_text turns each character into a font code through panel_code, then sets the
 * pixels whose bits are set in each glyph row.
 */
#include "app/text_drawing.h"

#include <algorithm>

#include "fx2d/font8x8.h"
#include "fx2d/font_code.h"

void fill_rect(imagebuffer& picture, int x, int y, int width, int height, uint32_t colour) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // Clips both corners: x = -3, width 10 in a picture 5 wide gives columns 0 to 5 (exclusive).
    const int x1 = std::min(x + width, picture.width), y1 = std::min(y + height, picture.height);
    for (int py = y0; py < y1; ++py)
        std::fill(picture.pixels + picture.row_offsets[py] + x0, picture.pixels + picture.row_offsets[py] + x1, colour);
}

namespace {

// The panels also draw the @ sign, whose font code ends no line here.
unsigned char panel_code(char ch) {
    // Code 0 is the font's slot for @.
    if (ch == '@') return 0;
    return font_code(ch).value_or(static_cast<unsigned char>(ch));
}

}  // namespace

int draw_text(imagebuffer& picture, int x, int y, std::string_view text, uint32_t colour, int right) {
    for (char ch : text) {
        // Only whole glyphs are drawn: at x = 100 with right = 107, 108 > 107 stops here and drops
        // the rest of the text.
        if (x + font_glyph_size > right) break;
        const unsigned char c = panel_code(ch);
        for (int row = 0; row < font_glyph_size; ++row) {
            const int py = y + row;
            if (py < 0 || py >= picture.height) continue;
            const uint8_t bits = font_row(c, row);
            for (int bit = 0; bit < font_glyph_size; ++bit) {
                const int px = x + bit;
                // The row's high bit is the leftmost pixel, so bit 0 tests 0x80.
                if ((bits & (0x80 >> bit)) && px >= 0 && px < picture.width)
                    picture.pixels[picture.row_offsets[py] + px] = colour;
            }
        }
        x += font_glyph_size;
    }
    // Unchanged x when the first character already does not fit.
    return x;
}
