#pragma once
#include <climits>
#include <cstdint>
#include <string_view>

#include "display/imagebuffer.h"

// Flat drawing for the program's own panels (the setup dialog, the previewer's timeline): rectangles and
// lines of 8x8-font text, clipped to the picture.

// Fills the rectangle's part inside the picture.
void fill_rect(imagebuffer& picture, int x, int y, int width, int height, uint32_t colour);

// Draws the text with its top-left corner at (x, y), 8 pixels a character, small letters through the
// font's codes 1..26 and @ [ \ ] _ through the font's look-alikes; a character that would reach past `right` is left out, with the rest of the text.
// Returns the x after the last character drawn.
int draw_text(imagebuffer& picture, int x, int y, std::string_view text, uint32_t colour, int right = INT_MAX);
