#pragma once
#include <string_view>

#include "canvas.h"

// Large display letters built from the pixel font: every font pixel becomes a cell x cell block; blocks
// of one letter join seamlessly and get a bevel only on the letter's outer edges, then an outline and
// a drop shadow around the whole word.
struct lettering_style {
    int cell = 4;            // output pixels per font pixel
    int spacing = 1;         // blank font columns between letters
    colour top, bottom;      // face gradient from the top row of the word to its bottom row
    float bevel = 0.35f;     // strength of the lit top-left and shaded bottom-right edges
    bool rounded = true;     // cut the outer corners of each stroke
    colour outline;          // ring around the letters
    int outline_px = 1;      // 0 = none
    colour shadow;           // drop shadow
    int shadow_dx = 0, shadow_dy = 0;  // 0, 0 = none
};

int lettering_width(std::string_view text, const lettering_style& style);
int lettering_height(const lettering_style& style);
// Paints text with its top-left letter corner at (x, y). Clipped to the canvas.
void draw_lettering(canvas& picture, std::string_view text, int x, int y, const lettering_style& style);
