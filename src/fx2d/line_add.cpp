/*
 * Adds an anti-aliased line onto the target, each step splitting the colour between two
 * neighbouring pixels.
 */
#include "fx2d/line_add.h"

#include "display/pixel_blend.h"
#include "fx2d/line_walk.h"

void draw_line_add(float x0, float y0, float x1, float y1, int r, int g, int b, imagebuffer& target) {
    const uint32_t cr = uint32_t(r) & 0xFF, cg = uint32_t(g) & 0xFF, cb = uint32_t(b) & 0xFF;
    walk_line<2>(x0, y0, x1, y1, target, [&](uint32_t* p, ptrdiff_t next, uint32_t frac) {
        // With frac 16384, p[0] gets 3/4 of the colour and p[next] gets 1/4.
        p[0] = blend_add(faded_colour(cr, cg, cb, frac), p[0]);
        p[next] = blend_add(faded_colour(cr, cg, cb, 65536 - frac), p[next]);
    });
}
