// Writes the 256 glyphs of the 8x8 font as a 16x16 sheet in a PNG, so that a person can look at them.
// Usage: font-sheet OUT.png [SCALE]   (SCALE 1..16, default 3; glyph n sits at column n % 16, row n / 16)

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/png_writer.h"
#include "fx2d/font8x8.h"

namespace {

constexpr int kCells = 16;
constexpr int kCell = font_glyph_size + 1;  // one grid line between glyphs
constexpr uint8_t kInk[3] = {0xFF, 0xFF, 0xFF};
constexpr uint8_t kPaper[3] = {0x20, 0x20, 0x60};
constexpr uint8_t kGrid[3] = {0x80, 0x80, 0x80};

// RGB rows of the unscaled sheet: a grid line above and left of every cell, and one closing each edge.
std::vector<uint8_t> sheet_pixels(int side) {
    std::vector<uint8_t> rgb(size_t(side) * side * 3);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const uint8_t* colour = kGrid;
            int cx = x % kCell - 1, cy = y % kCell - 1;
            if (cx >= 0 && cy >= 0 && x < kCells * kCell && y < kCells * kCell) {
                unsigned char c = static_cast<unsigned char>((y / kCell) * kCells + x / kCell);
                colour = (font_row(c, cy) >> (7 - cx)) & 1 ? kInk : kPaper;
            }
            for (int k = 0; k < 3; ++k) rgb[(size_t(y) * side + x) * 3 + k] = colour[k];
        }
    }
    return rgb;
}

// Each cell of the sheet as a scale x scale block.
std::vector<uint8_t> scaled(const std::vector<uint8_t>& rgb, int side, int scale) {
    const int out = side * scale;
    std::vector<uint8_t> big(size_t(out) * out * 3);
    for (int y = 0; y < out; ++y)
        for (int x = 0; x < out; ++x)
            for (int k = 0; k < 3; ++k)
                big[(size_t(y) * out + x) * 3 + k] = rgb[(size_t(y / scale) * side + x / scale) * 3 + k];
    return big;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: font-sheet OUT.png [SCALE]\n");
        return 2;
    }
    int scale = argc == 3 ? std::atoi(argv[2]) : 3;
    if (scale < 1 || scale > 16) {
        std::fprintf(stderr, "font-sheet: SCALE must be 1..16\n");
        return 2;
    }
    const int side = kCells * kCell + 1;
    std::string error;
    if (!write_png(argv[1], side * scale, side * scale, scaled(sheet_pixels(side), side, scale).data(), error)) {
        std::fprintf(stderr, "font-sheet: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
