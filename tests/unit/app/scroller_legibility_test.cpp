// The contrast a scroller row reads with: glyph pixels against the pixels that touch them, by WCAG 2.
#include <gtest/gtest.h>

#include <optional>

#include "app/scroller_legibility.h"
#include "fx2d/TextScroller2D.h"
#include "fx2d/font8x8.h"
#include "support/failure_text.h"

namespace {

constexpr float rise = 0.05f;

// A scroller as the show sets one up (gaps of 0, opaque), its band on rows 40 .. 200 of a frame filled
// with `background`, drawn at t.
struct drawn_scroller {
    imagebuffer frame{320, 240};
    TextScroller2D s;
    drawn_scroller(uint32_t background, uint32_t ink, double t, const char* text = "READ ME 123") {
        for (int32_t i = 0; i < frame.count; ++i) frame.pixels[i] = background;
        s.set_imagebuffer(&frame);
        EXPECT_EQ(failure_text(s.set_height_parameters(40, 200, 0, 0, 3, 5, rise)), "");
        EXPECT_EQ(s.add_line(text, ink).message, "");
        EXPECT_EQ(s.add_line("", ink).message, "");
        EXPECT_EQ(failure_text(s.init()), "");
        s.render(t);
    }
    std::optional<float> contrast(double t) const {
        const int32_t top = scroller_line_top(s, rise, 0, t);
        if (top < 0) return std::nullopt;
        return line_contrast(frame, s.line_at(0), top);
    }
};

}  // namespace

TEST(ScrollerLegibility, LuminanceAndRatioFollowWcag2) {
    EXPECT_DOUBLE_EQ(relative_luminance(0x000000), 0.0);
    EXPECT_DOUBLE_EQ(relative_luminance(0xFFFFFF), 1.0);
    EXPECT_NEAR(relative_luminance(0xFF0000), 0.2126, 1e-12);
    EXPECT_NEAR(relative_luminance(0x00FF00), 0.7152, 1e-12);
    EXPECT_DOUBLE_EQ(contrast_ratio(1.0, 0.0), 21.0);
    EXPECT_DOUBLE_EQ(contrast_ratio(0.0, 1.0), 21.0);
    EXPECT_DOUBLE_EQ(contrast_ratio(0.4, 0.4), 1.0);
    // #767676 on white: the lightest grey that reaches 4.5:1.
    EXPECT_NEAR(contrast_ratio(relative_luminance(0x767676), relative_luminance(0xFFFFFF)), 4.54, 0.005);
}

// A row the scroller drew over a plain background reads with the ratio of its two colours, wherever it
// stands in the band; over a background of its own colour, 1:1.
TEST(ScrollerLegibility, RowOverAPlainBackgroundGivesItsColoursRatio) {
    struct {
        uint32_t background, ink;
        double t;
    } cases[] = {
        {0x000000, 0xFFFFFF, 0.5},   {0xFFFFFF, 0x767676, 0.5}, {0x204080, 0xF0E060, 0.9},
        {0x204080, 0xF0E060, 0.03},  // still rising: the row stands lower in the band
        {0x808080, 0x808080, 0.5},   {0xFF0000, 0xFF0000, 0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.background << " " << c.ink << " t " << c.t);
        const drawn_scroller d(c.background, c.ink, c.t);
        const std::optional<float> ratio = d.contrast(c.t);
        ASSERT_TRUE(ratio.has_value());
        const double expected = contrast_ratio(relative_luminance(c.ink), relative_luminance(c.background));
        EXPECT_NEAR(*ratio, expected, 1e-5);
        if (c.ink == c.background) {
            EXPECT_EQ(*ratio, 1.0f);
        }
    }
    EXPECT_EQ(*drawn_scroller(0x000000, 0xFFFFFF, 0.5).contrast(0.5), 21.0f);
}

// Only the pixels touching the glyphs count: the rest of the frame may be anything. A row measured one
// pixel off where the scroller drew it mixes glyph and background pixels and reads worse.
TEST(ScrollerLegibility, OnlyThePixelsTouchingTheGlyphsCount) {
    drawn_scroller d(0x000000, 0xFFFFFF, 0.5);
    const int32_t top = scroller_line_top(d.s, rise, 0, 0.5);
    ASSERT_GE(top, 41);
    const TextScroller2D::line& line = d.s.line_at(0);
    // Rows two away from the line and columns two away from its ends touch no glyph pixel.
    for (int32_t y = 0; y < d.frame.height; ++y)
        for (int32_t x = 0; x < d.frame.width; ++x)
            if (y < top - 1 || y > top + 8 || x < line.x - 1 || x > line.x + line.length * 8)
                d.frame.pixels[d.frame.row_offsets[y] + x] = 0xFFFFFF;
    EXPECT_EQ(line_contrast(d.frame, line, top), 21.0f);
    EXPECT_LT(*line_contrast(d.frame, line, top + 1), 21.0f);
    EXPECT_LT(*line_contrast(d.frame, line, top - 1), 21.0f);
}

// A row measures only while it stands wholly inside the band: not before anything has risen, not while
// only its first rows have; partly outside the frame, only the pixels inside count; a row wholly outside,
// or of blanks, has no ratio.
TEST(ScrollerLegibility, RowsOutsideTheBandOrFrameHaveNoRatio) {
    const drawn_scroller d(0x000000, 0xFFFFFF, 0.5);
    EXPECT_GE(scroller_line_top(d.s, rise, 0, 0.5), 0);
    EXPECT_EQ(scroller_line_top(d.s, rise, 0, 0.0), -1);
    EXPECT_EQ(scroller_line_top(d.s, rise, 0, 0.0005), -1);
    const TextScroller2D::line& line = d.s.line_at(0);
    EXPECT_EQ(line_contrast(d.frame, line, -20), std::nullopt);
    EXPECT_EQ(line_contrast(d.frame, line, 240), std::nullopt);

    // The line's lower half inside the frame's top rows, white on black.
    imagebuffer frame(320, 240);
    frame.clear(0);
    const int32_t top = -4;
    for (int32_t y = 0; y < top + 8; ++y)
        for (int32_t x = line.x; x < line.x + line.length * 8; ++x)
            if (font_row(static_cast<unsigned char>(line.text[(x - line.x) >> 3]), y - top) & (0x80 >> ((x - line.x) & 7)))
                frame.pixels[frame.row_offsets[y] + x] = 0xFFFFFF;
    EXPECT_EQ(line_contrast(frame, line, top), 21.0f);

    TextScroller2D::line blanks{};
    blanks.length = 5;
    for (int i = 0; i < 5; ++i) blanks.text[i] = ' ';
    EXPECT_EQ(line_contrast(frame, blanks, 100), std::nullopt);
}
