#pragma once
#include "display/imagebuffer.h"

// Two more line drawers stepping like draw_line_add (16.16 fixed point along the major axis, the same
// rounding and clipping). Only the low 8 bits of r, g and b are used; ends that are not finite draw
// nothing.

// One pixel per step, at the rounded-up minor position; the whole pixel becomes r << 16 | g << 8 | b.
void draw_line(float x0, float y0, float x1, float y1, int r, int g, int b, imagebuffer& target);

// Two pixels per step across the line, weighted by the fractional position as draw_line_add weights
// them; the weighted colour replaces their blue, green and red bytes and the top byte stays.
void draw_line_aa(float x0, float y0, float x1, float y1, int r, int g, int b, imagebuffer& target);
