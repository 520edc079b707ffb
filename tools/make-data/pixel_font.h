#pragma once
#include <string_view>

// The tool's own 5x7 pixel letters (capitals, digits and a little punctuation), drawn large: each font
// pixel becomes a cell of the painter's choosing.
inline constexpr int glyph_width = 5;
inline constexpr int glyph_height = 7;

// Rows of the glyph for c, top first, '#' = set; unknown characters give a blank glyph.
const char* const* glyph_rows(char c);
bool glyph_set(char c, int column, int row);

// Width in font pixels of text with one blank column between letters.
int text_columns(std::string_view text);
