#pragma once
#include "display/imagebuffer.h"

// Additive anti-aliased line in 16.16 fixed point (Wu style): each step along the major axis adds two
// neighbouring pixels across it, weighted by the fractional position. Only the low 8 bits of r, g and
// b are used. Pixels outside the target, and ends that are not finite, draw nothing.
void draw_line_add(float x0, float y0, float x1, float y1, int r, int g, int b, imagebuffer& target);
