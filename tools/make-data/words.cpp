// The ending's words, light on black because they are added onto the end picture: each fits from its
// position to the frame's edge, with a soft halo around bevelled letters.
#include <algorithm>
#include <cmath>
#include <vector>

#include "assets.h"
#include "image_writers.h"
#include "lettering.h"
#include "paint.h"

namespace {

constexpr int halo = 5;  // pixels of glow around the letters

canvas glowing_word(const char* text, int cell, colour top, colour bottom, colour glow) {
    lettering_style style;
    style.cell = cell;
    style.top = top;
    style.bottom = bottom;
    style.bevel = 0.3f;
    style.outline_px = 0;
    const int w = lettering_width(text, style) + 2 * halo, h = lettering_height(style) + 2 * halo;
    canvas letters(w, h);
    draw_lettering(letters, text, halo, halo, style);
    // The halo: a blurred copy of the letters' coverage, coloured and placed under them.
    canvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sum = 0.0f;
            for (int dy = -halo; dy <= halo; ++dy)
                for (int dx = -halo; dx <= halo; ++dx) {
                    float d = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
                    if (d > halo || !letters.inside(x + dx, y + dy)) continue;
                    const colour& p = letters.at(x + dx, y + dy);
                    if (p.r + p.g + p.b > 0.0f) sum += 1.0f - d / (halo + 1.0f);
                }
            out.at(x, y) = glow * std::min(0.6f, sum * 0.035f);
            const colour& p = letters.at(x, y);
            if (p.r + p.g + p.b > 0.0f) out.at(x, y) = p;
        }
    return out;
}

}  // namespace

void make_words(const std::string& folder) {
    write_png(folder + "/what.png", glowing_word("WHAT", 5, hex(0xFFF8C0), hex(0xFF9A20), hex(0xFF6010)));
    write_png(folder + "/is.png", glowing_word("IS", 4, hex(0xFFE0F0), hex(0xFF50A8), hex(0xD02080)));
    write_png(folder + "/demoscene.png", glowing_word("DEMOSCENE", 5, hex(0xE8FFFF), hex(0x30C8FF), hex(0x1070FF)));
    write_png(folder + "/p_inter.png", glowing_word("?", 7, hex(0xFFFFC0), hex(0xFFC020), hex(0xFF8000)));
}
