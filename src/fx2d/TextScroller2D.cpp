/*
 * Scrolls lines of 8x8 text upward through a horizontal band of the target. set_height_parameters
 * and add_line store the band, gaps, mode and lines. init derives the total height and each line's
 * start column from them, so both calls must come before it. render turns the window position into
 * risen text rows and maps the band's rows onto text rows. draw_rows then plots each glyph row
 * with the mode's blend, which is picked once per frame as a template.
 */
#include "fx2d/TextScroller2D.h"

#include "display/pixel_blend.h"
#include "fx2d/font8x8.h"

#include <algorithm>
#include <cmath>
#include <cstring>

load_failure TextScroller2D::set_height_parameters(int a, int b, int line_gap, int character_gap, int mode,
                                                   int alignment, float rise_fraction) {
    // Equal edges would leave a band with no rows; a and b may come in either order.
    if (a == b) return {"TextScroller2D:set_height_parameters, 0 virtual height!"};
    band_top_ = std::min(a, b);
    band_bottom_ = std::max(a, b);
    // A line or character step of zero or less would divide by zero or walk backwards.
    line_gap_ = std::clamp(line_gap, -7, 255);
    character_gap_ = std::clamp(character_gap, -8, 255);
    // An unknown mode or alignment falls back to opaque or left instead of failing.
    mode_ = (mode >= mode_add && mode <= mode_opaque) ? mode : mode_opaque;
    alignment_ = (alignment >= align_left && alignment <= align_right) ? alignment : align_left;
    rise_fraction_ = rise_fraction;
    return {};
}

load_failure TextScroller2D::add_line(const char* text, uint32_t colour) {
    if (line_count_ >= max_lines) return {"TextScroller2D: add_line error: more than 200 lines"};
    line& l = lines_[line_count_++];
    // A null text gives an empty line; longer text is cut at max_characters.
    const size_t length = text ? strnlen(text, max_characters) : 0;
    std::memcpy(l.text, text ? text : "", length);
    l.text[length] = '\0';
    l.length = int32_t(length);
    l.colour = colour;
    return {};
}

load_failure TextScroller2D::init() {
    if (!target_) return {"TextScroller2D: init() error: imagebuffer not assigned"};
    // A negative band edge makes the band span the whole target.
    if (band_top_ < 0 || band_bottom_ < 0) {
        band_top_ = 0;
        band_bottom_ = target_->height - 1;
    }
    // For example, 3 lines with line_gap 2 give 3 x 10 = 30 rows.
    total_height_ = line_count_ * (line_gap_ + 8);
    const int advance = character_gap_ + 8;
    for (int i = 0; i < line_count_; ++i) {
        line& l = lines_[i];
        const int used = l.length * advance;
        // With width 320, 10 characters and advance 8, a centred line starts at x 120 and a
        // right-aligned one at x 240; a line wider than the target starts left of 0 and is cut
        // when drawn.
        if (alignment_ == align_centre)
            l.x = (target_->width - used) / 2;
        else if (alignment_ == align_right)
            l.x = target_->width - used;
        else
            l.x = 0;
    }
    return {};
}

namespace {

struct plot_add {
    static uint32_t apply(uint32_t colour, uint32_t pixel) { return blend_add(colour, pixel); }
};
struct plot_half {
    static uint32_t apply(uint32_t colour, uint32_t pixel) { return blend_half(colour, pixel); }
};
struct plot_opaque {
    static uint32_t apply(uint32_t colour, uint32_t) { return colour; }
};

// Pixel row g of a line, into one target row; characters that reach past either edge are cut.
template <class Plot>
void draw_text_row(const TextScroller2D::line& l, int g, uint32_t* row, int width, int advance) {
    int pen = l.x;
    for (int c = 0; c < l.length && pen < width; ++c, pen += advance) {
        const unsigned bits = font_row(static_cast<unsigned char>(l.text[c]), g);
        // A pen at -8 or less puts all 8 glyph columns left of the row.
        if (!bits || pen <= -8) continue;
        if (pen >= 0 && pen + 8 <= width) {
            for (int b = 0; b < 8; ++b)
                if (bits & (0x80u >> b)) row[pen + b] = Plot::apply(l.colour, row[pen + b]);
        } else {
            for (int b = 0; b < 8; ++b) {
                const int column = pen + b;
                if ((bits & (0x80u >> b)) && column >= 0 && column < width)
                    row[column] = Plot::apply(l.colour, row[column]);
            }
        }
    }
}

}  // namespace

template <class Plot>
void TextScroller2D::draw_rows(int64_t text_row, int first_row, int end_row) const {
    const int line_height = line_gap_ + 8;
    const int advance = character_gap_ + 8;
    int64_t j = text_row;
    for (int i = first_row; i < end_row; ++i, ++j) {
        // j counts text rows from the top of the first line, and g is the row inside a line; rows
        // 8 and up are the gap between lines.
        const int g = int(j % line_height);
        if (g >= 8) continue;
        // Lines are taken modulo line_count_, so text rows past the last line wrap round to the
        // first.
        const line& l = lines_[(j / line_height) % line_count_];
        draw_text_row<Plot>(l, g, target_->pixels + target_->row_offsets[i], target_->width, advance);
    }
}

void TextScroller2D::render(double t) {
    if (line_count_ == 0 || !target_ || total_height_ < 0) return;
    // With rise_fraction 0.5, r reaches 1 halfway through the window, and the text then stays
    // fully risen.
    double r = (t - start_) / (end_ - start_) / rise_fraction_;
    if (r > 1.0) r = 1.0;
    if (std::isnan(r)) return;
    // Rows of text that have risen into the band; far below the band is as good as -1e9.
    const int64_t d = int64_t(std::max(std::ceil(r * total_height_), -1e9));
    // With d 10 and a band from 20 to 100, j is -70, so i becomes 91 and text row 0 is drawn at
    // target row 91; it rises as d grows.
    int64_t j = d + band_top_ - band_bottom_;
    if (j < 0 && d < 0) return;
    int64_t i = band_top_ + 1;
    if (j < 0) {
        i = band_top_ + 1 - j;
        j = 0;
    }
    // Only the band's rows that exist in the target.
    if (i < 0) {
        j -= i;
        i = 0;
    }
    // Rows run from band_top_ + 1 up to but not including band_bottom_ - 1, and are cut at the
    // target's height.
    const int64_t end = std::min<int64_t>(band_bottom_ - 1, target_->height);
    if (i >= end) return;
    switch (mode_) {
        case mode_add: draw_rows<plot_add>(j, int(i), int(end)); break;
        case mode_half: draw_rows<plot_half>(j, int(i), int(end)); break;
        default: draw_rows<plot_opaque>(j, int(i), int(end)); break;
    }
}
