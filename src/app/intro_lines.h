#pragma once
#include <array>
#include <cstdint>

// One line of a scroller of the show: its text and its colour 0x00RRGGBB.
struct scroller_line {
    const char* text;
    uint32_t colour;
};

// The sixteen lines of each of the three scrollers, in the order they are added: a box of framed rows
// ("j" and "e" are the font's frame bars, "x" and "y" its top and bottom borders) and two empty lines.
using scroller_text = std::array<scroller_line, 16>;
extern const std::array<scroller_text, 3> scroller_texts;
