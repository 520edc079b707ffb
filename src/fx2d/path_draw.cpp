/*
 * Draws a plane path as straight segments through points sampled at evenly spaced u.
 */
#include "fx2d/path_draw.h"

#include "fx2d/line_draw.h"

namespace {

// Draws count segments, each from the previous point to the path at u advanced by step. u is
// summed in float, so the last u can differ slightly from count x step.
template <class Line>
void draw_chain(const spline2D& path, int count, float step, Line&& line) {
    float x0 = 0, y0 = 0;
    path.evaluate_path(0.0f, x0, y0);
    float x1 = x0, y1 = y0;
    float u = 0.0f;
    for (int k = 1; k <= count; ++k) {
        u += step;
        path.evaluate_path(u, x1, y1);
        line(x0, y0, x1, y1);
        x0 = x1;
        y0 = y1;
    }
}

}  // namespace

void draw_path(const spline2D& path, int count, int r, int g, int b, imagebuffer& target) {
    if (count < 2) count = 2;
    // With a step of 1 / count, the last segment ends near u = 1.
    draw_chain(path, count, 1.0f / float(count),
               [&](float x0, float y0, float x1, float y1) { draw_line(x0, y0, x1, y1, r, g, b, target); });
}

void draw_path_aa(const spline2D& path, int count, int r, int g, int b, imagebuffer& target) {
    if (count < 2) count = 2;
    draw_chain(path, count, 1.0f / float(count - 1),
               [&](float x0, float y0, float x1, float y1) { draw_line_aa(x0, y0, x1, y1, r, g, b, target); });
}
