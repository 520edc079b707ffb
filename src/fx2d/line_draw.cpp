/*
 * Writes lines over the target with walk_line, either one solid pixel per step or two weighted
 * pixels per step.
 */
#include "fx2d/line_draw.h"

#include "fx2d/line_walk.h"

namespace {

// Keeps the pixel's top byte and sets the three colour bytes.
inline void replace_colour(uint32_t& pixel, uint32_t colour) { pixel = (pixel & 0xFF000000u) | colour; }

}  // namespace

void draw_line(float x0, float y0, float x1, float y1, int r, int g, int b, imagebuffer& target) {
    const uint32_t colour = (uint32_t(r) & 0xFF) << 16 | (uint32_t(g) & 0xFF) << 8 | (uint32_t(b) & 0xFF);
    walk_line<1>(x0, y0, x1, y1, target, [colour](uint32_t* p, ptrdiff_t, uint32_t) { p[0] = colour; });
}

void draw_line_aa(float x0, float y0, float x1, float y1, int r, int g, int b, imagebuffer& target) {
    const uint32_t cr = uint32_t(r) & 0xFF, cg = uint32_t(g) & 0xFF, cb = uint32_t(b) & 0xFF;
    walk_line<2>(x0, y0, x1, y1, target, [&](uint32_t* p, ptrdiff_t next, uint32_t frac) {
        // p[0] keeps 1 - frac / 65536 of the colour and p[next] the rest, as in draw_line_add.
        replace_colour(p[0], faded_colour(cr, cg, cb, frac));
        replace_colour(p[next], faded_colour(cr, cg, cb, 65536 - frac));
    });
}
