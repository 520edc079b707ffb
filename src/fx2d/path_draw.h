#pragma once
#include "display/imagebuffer.h"
#include "fx2d/spline_path.h"

// A plane path drawn as a chain of straight lines between its values at evenly spaced u. A count
// below 2 is taken as 2.

// count lines with draw_line, u stepping by 1 / count from 0.
void draw_path(const spline2D& path, int count, int r, int g, int b, imagebuffer& target);

// count lines with draw_line_aa, u stepping by 1 / (count - 1): the last step lies past the end, where
// the path stays at its last point, so the last line has no length.
void draw_path_aa(const spline2D& path, int count, int r, int g, int b, imagebuffer& target);
