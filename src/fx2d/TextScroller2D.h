#pragma once
#include "fx2d/effect.h"

#include <cstdint>

// Lines of text in the 8x8 font, each in its own colour, rising from the bottom of a horizontal band
// of the target over the first part of the window and then standing with the last line at the band's
// bottom.
class TextScroller2D : public effect {
public:
    static constexpr int max_lines = 200;
    static constexpr int max_characters = 55;
    static constexpr int mode_add = 1, mode_half = 2, mode_opaque = 3;
    static constexpr int align_left = 4, align_centre = 5, align_right = 6;

    struct line {
        char text[max_characters + 1] = {};
        int32_t length = 0;
        uint32_t colour = 0;
        int32_t x = 0;  // column of the first character, set by init
    };

    // The band runs from min(a, b) to max(a, b) (a failure when they are equal). Line gaps below -7 become
    // -7 and character gaps below -8 become -8 (neither may step backwards); both are capped at 255.
    // A mode outside 1..3 becomes 3, an alignment outside 4..6 becomes 4.
    load_failure set_height_parameters(int a, int b, int line_gap, int character_gap, int mode, int alignment,
                                       float rise_fraction);
    // Appends a line; a text longer than 55 characters is cut to 55, a 201st line fails.
    load_failure add_line(const char* text, uint32_t colour);

    load_failure init() override;
    void render(double t) override;

    int total_height() const { return total_height_; }
    int band_top() const { return band_top_; }
    int band_bottom() const { return band_bottom_; }
    int mode() const { return mode_; }
    int alignment() const { return alignment_; }
    int line_count() const { return line_count_; }
    const line& line_at(int i) const { return lines_[i]; }

private:
    int total_height_ = -1;
    int band_top_ = -1;
    int band_bottom_ = -1;
    int line_gap_ = 2;
    int character_gap_ = 1;
    int mode_ = mode_opaque;
    int alignment_ = align_left;
    line lines_[max_lines];
    int line_count_ = 0;
    float rise_fraction_ = 1.0f;

    template <class Plot>
    void draw_rows(int64_t text_row, int first_row, int end_row) const;
};
