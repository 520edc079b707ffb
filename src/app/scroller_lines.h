#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/show_programme.h"

// One line as TextScroller2D takes it: font codes, and its colour.
struct scroller_line_text {
    std::string codes;
    uint32_t colour;
};

// The lines a scroller of the programme draws, in order: with a box its top border ("j", nineteen "x",
// "e"), each row between the bars "j" and "e" blank-padded to 19 characters, and its bottom border
// (nineteen "y"); then the empty lines. Row characters become the font's codes for them.
std::vector<scroller_line_text> scroller_lines(const show_scroller& scroller);
