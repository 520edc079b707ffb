/*
 * Renders a word from the pixel font at an integer scale onto a canvas, with rounded outer
 * corners, a vertical gradient, a bevel, an outline ring and a drop shadow. draw_lettering first
 * builds a padded mask of face pixels. It then walks that mask once, choosing each pixel in
 * priority order: face, outline, shadow. Shadow pixels are blended and the others overwrite.
 * cell_lookup maps font coordinates to a glyph bit and treats the inter-letter gap and anything
 * outside the word as empty.
 */
#include "lettering.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "pixel_font.h"

namespace {

// Whether output pixel (px, py) of the word lies in a set font cell; gives the letter and cell.
struct cell_lookup {
    std::string_view text;
    int cell, pitch;

    bool set(int fx, int fy) const {
        if (fx < 0 || fy < 0) return false;
        // pitch is glyph_width + spacing; e.g. with pitch 6, fx 13 is letter 2, column 1, and any
        // column at or past glyph_width is the blank gap.
        int letter = fx / pitch, column = fx % pitch;
        if (letter >= static_cast<int>(text.size()) || column >= glyph_width) return false;
        return glyph_set(text[static_cast<size_t>(letter)], column, fy);
    }
};

}  // namespace

int lettering_width(std::string_view text, const lettering_style& style) {
    if (text.empty()) return 0;
    // Spacing sits only between letters, so one trailing gap is removed: if glyph_width were 5,
    // three letters with spacing 1 give 3·6−1 = 17 columns, ×cell 4 = 68 pixels; empty text gives
    // 0.
    int columns = static_cast<int>(text.size()) * (glyph_width + style.spacing) - style.spacing;
    return columns * style.cell;
}

int lettering_height(const lettering_style& style) { return glyph_height * style.cell; }

void draw_lettering(canvas& picture, std::string_view text, int x, int y, const lettering_style& style) {
    const int s = style.cell;
    const cell_lookup cells{text, s, glyph_width + style.spacing};
    const int w = lettering_width(text, style), h = lettering_height(style);
    // The mask is padded by outline radius plus the larger shadow offset plus one, so the ring and
    // shadow fit inside it and face_at reads the padding as empty.
    const int margin = style.outline_px + std::max(std::abs(style.shadow_dx), std::abs(style.shadow_dy)) + 1;
    const int mw = w + 2 * margin, mh = h + 2 * margin;

    // Face mask with the outer corners of each letter rounded off.
    std::vector<uint8_t> face(static_cast<size_t>(mw) * mh, 0);
    auto face_at = [&](int mx, int my) -> bool {
        return mx >= 0 && my >= 0 && mx < mw && my < mh && face[static_cast<size_t>(my) * mw + mx];
    };
    // Corner cut depth: cell 6 gives 2; cells below 4 get no rounding.
    const int round = style.rounded && s >= 4 ? s / 3 : 0;
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            int fx = px / s, fy = py / s, lx = px % s, ly = py % s;
            if (!cells.set(fx, fy)) continue;
            bool up = cells.set(fx, fy - 1), down = cells.set(fx, fy + 1);
            bool left = cells.set(fx - 1, fy), right = cells.set(fx + 1, fy);
            // rx and ry measure distance from an exposed side of the cell; a side with a set
            // neighbour counts as s, so only corners open on both axes are cut. E.g. s 6, round 2:
            // local (0,0) and (1,0) drop, (1,1) stays.
            int rx = !left ? lx : (!right ? s - 1 - lx : s), ry = !up ? ly : (!down ? s - 1 - ly : s);
            if (rx + ry < round) continue;
            face[static_cast<size_t>(py + margin) * mw + px + margin] = 1;
        }

    auto dilated = [&](int mx, int my, int radius) {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                int qx = mx + dx, qy = my + dy;
                // The extra +radius widens the disc slightly: radius 1 accepts dx²+dy² ≤ 2, so
                // diagonals count and the ring is a full 3×3.
                if (dx * dx + dy * dy > radius * radius + radius) continue;
                if (face_at(qx, qy)) return true;
            }
        return false;
    };

    for (int my = 0; my < mh; ++my)
        for (int mx = 0; mx < mw; ++mx) {
            int ox = x + mx - margin, oy = y + my - margin;
            // Clipping per pixel keeps every write inside the canvas even when the word hangs off
            // an edge.
            if (!picture.inside(ox, oy)) continue;
            if (face_at(mx, my)) {
                int py = my - margin;
                // The gradient spans the whole word, not each letter: row 0 gets top, row h−1 gets
                // bottom.
                float k = h > 1 ? static_cast<float>(py) / static_cast<float>(h - 1) : 0.0f;
                colour c = mix(style.top, style.bottom, k);
                // Bevel from the face mask itself: lit where the pixel above-left is open, shaded below-right.
                int bw = std::max(1, s / 4);
                bool lit = false, shade = false;
                for (int d = 1; d <= bw; ++d) {
                    // Lit is tested first below, so a pixel near both kinds of edge gets the light
                    // bevel.
                    if (!face_at(mx - d, my) || !face_at(mx, my - d)) lit = true;
                    if (!face_at(mx + d, my) || !face_at(mx, my + d)) shade = true;
                }
                if (lit) c = mix(c, hex(0xFFFFFF), style.bevel);
                else if (shade) c = c * (1.0f - style.bevel);
                picture.at(ox, oy) = c;
            } else if (style.outline_px > 0 && dilated(mx, my, style.outline_px)) {
                picture.at(ox, oy) = style.outline;
            } else if ((style.shadow_dx || style.shadow_dy) &&
                       dilated(mx - style.shadow_dx, my - style.shadow_dy, style.outline_px)) {
                // The shadow is the outline-sized ring shifted by the offset, so it only shows
                // where neither face nor outline was drawn.
                picture.blend(ox, oy, style.shadow, 0.8f);
            }
        }
}
