#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "app/intro_show.h"
#include "display/imagebuffer.h"
#include "fx2d/TextScroller2D.h"

// How well the scrollers' rows read against what is drawn around them: the WCAG 2 contrast ratio between
// a row's glyph pixels and the pixels touching them, for a row that stands wholly inside its band.

// Rows under this ratio are hard to read.
inline constexpr float legible_ratio = 3.0f;

// WCAG 2 relative luminance of a 0x00RRGGBB colour (0 ... 1), and the contrast ratio of two (1 ... 21).
double relative_luminance(uint32_t colour);
double contrast_ratio(double luminance_a, double luminance_b);

// The screen row of line k's top while it stands wholly inside the band of s at t, else -1: the rows the
// scroller's render gives it when drawn with gaps of 0 and the rise `rise`.
int32_t scroller_line_top(const TextScroller2D& s, float rise, int32_t k, double t);

// The ratio between the mean relative luminances of a line's glyph pixels, drawn at its column with its
// top at `top` and no gap between characters, and of the unlit pixels touching them (the eight around
// each) in the frame; nothing when either has no pixel in the frame.
std::optional<float> line_contrast(const imagebuffer& frame, const TextScroller2D::line& line, int32_t top);

// Line k of the show's scroller s in its frame drawn at loop time t; nothing unless the line stands wholly
// inside the band then.
std::optional<float> scroller_line_contrast(const intro_show& show, std::size_t s, int32_t k, double t);

// The figure of a frame: how many rows stand wholly shown in it and the worst of their ratios (0 without
// a row).
struct frame_legibility {
    int32_t rows = 0;
    float worst = 0.0f;
    bool operator==(const frame_legibility&) const = default;
};
frame_legibility measure_frame_legibility(const intro_show& show, double t);
