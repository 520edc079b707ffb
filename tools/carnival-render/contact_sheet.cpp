/*
 * Builds a contact sheet. The constructor sizes one picture from the tile count and frame size,
 * fills it with the background colour and draws the title. Each place call shrinks a frame to half
 * size by averaging 2x2 blocks, then draws the result and its label into the tile's cell.
 * draw_label is used for both the title and the labels.
 */
#include "contact_sheet.h"

#include "fx2d/font8x8.h"

namespace {

constexpr int32_t gap = 8;
// The label is drawn 3 pixels below its tile, inside this band.
constexpr int32_t label_height = font_glyph_size + 4;
constexpr int32_t title_height = font_glyph_size + 2 * gap;
constexpr uint32_t paper = 0x00202028u;
constexpr uint32_t ink = 0x00F0F0F0u;

// Each cell carries the gap on its right, and the sheet adds one gap on the left. For example,
// 320x240 frames give 160x120 tiles, 168-pixel cells and a sheet 8 + 4 * 168 = 680 wide.
int32_t cell_width(int32_t tile_width) { return tile_width + gap; }
int32_t cell_height(int32_t tile_height) { return tile_height + label_height + gap; }

// The average of four pixels, channel by channel, rounded.
uint32_t average4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // Only the low three bytes are averaged; the top byte of the result is always 0. Adding 2
    // before dividing rounds to nearest: 1, 1, 2, 2 sum to 6, and (6 + 2) / 4 = 2.
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t sum = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF) + ((c >> shift) & 0xFF) + ((d >> shift) & 0xFF);
        out |= ((sum + 2) / 4) << shift;
    }
    return out;
}

}  // namespace

void draw_label(imagebuffer& picture, int32_t x, int32_t y, std::string_view text, uint32_t colour) {
    auto plot = [&](int32_t px, int32_t py) {
        if (px >= 0 && px < picture.width && py >= 0 && py < picture.height) picture.pixels[picture.row_offsets[py] + px] = colour;
    };
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '_') {
            // The bar is the glyph's bottom row.
            for (int32_t bit = 0; bit < font_glyph_size; ++bit) plot(x + bit, y + font_glyph_size - 1);
        } else {
            // 'a' becomes code 1 and 'z' code 26.
            if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 1);
            for (int32_t row = 0; row < font_glyph_size; ++row) {
                const uint8_t bits = font_row(c, row);
                for (int32_t bit = 0; bit < font_glyph_size; ++bit)
                    if (bits & (0x80 >> bit)) plot(x + bit, y + row);
            }
        }
        x += font_glyph_size;
    }
}

contact_sheet::contact_sheet(int32_t tiles, int32_t frame_width, int32_t frame_height, std::string_view title)
    : tile_width_(frame_width / 2), tile_height_(frame_height / 2) {
    // Rounded up, so 5 tiles need 2 rows. Zero tiles give a sheet with only the title band.
    const int32_t rows = (tiles + columns - 1) / columns;
    sheet_ = std::make_unique<imagebuffer>(gap + columns * cell_width(tile_width_),
                                           title_height + rows * cell_height(tile_height_));
    for (int32_t k = 0; k < sheet_->count; ++k) sheet_->pixels[k] = paper;
    draw_label(*sheet_, gap, gap, title, ink);
}

void contact_sheet::place(int32_t index, const imagebuffer& frame, std::string_view label) {
    // Tiles fill rows left to right: index 5 goes to column 1 of row 1.
    const int32_t x0 = gap + (index % columns) * cell_width(tile_width_);
    const int32_t y0 = title_height + (index / columns) * cell_height(tile_height_);
    imagebuffer& s = *sheet_;
    for (int32_t y = 0; y < tile_height_; ++y) {
        // Reads source rows 2y and 2y + 1, so an odd last row or column is dropped. A 241-row
        // frame gives 120-row tiles and row 240 is never read.
        const uint32_t* a = frame.pixels + frame.row_offsets[2 * y];
        const uint32_t* b = frame.pixels + frame.row_offsets[2 * y + 1];
        uint32_t* out = s.pixels + s.row_offsets[y0 + y] + x0;
        for (int32_t x = 0; x < tile_width_; ++x) out[x] = average4(a[2 * x], a[2 * x + 1], b[2 * x], b[2 * x + 1]);
    }
    draw_label(s, x0, y0 + tile_height_ + 3, label, ink);
}
