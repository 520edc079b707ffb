#include "fx2d/TextScroller2D.h"
#include "support/failure_text.h"
#include "fx2d/font8x8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char kSolid[] = "\xA0";  // the inverse of space: every pixel of the cell lit

// Colour of the line that owns each screen row, read from column 0 (0 where nothing is drawn).
std::vector<uint32_t> column0(const imagebuffer& b) {
    std::vector<uint32_t> out;
    for (int y = 0; y < b.height; ++y) out.push_back(b.pixels[y * b.width]);
    return out;
}

// Fourteen one-character solid lines, line k in colour k + 1, band 30 ... 200, gaps 0, fraction 0.05.
struct fourteen_lines {
    imagebuffer target{320, 240};
    TextScroller2D s;
    fourteen_lines() {
        target.clear(0);
        s.set_imagebuffer(&target);
        EXPECT_EQ(failure_text(s.set_height_parameters(200, 30, 0, 0, 3, 4, 0.05f)), "");
        for (uint32_t k = 0; k < 14; ++k) EXPECT_EQ(s.add_line(kSolid, k + 1).message, "");
        EXPECT_EQ(failure_text(s.init()), "");
    }
};

}  // namespace

TEST(TextScroller2D, HeightParameters) {
    TextScroller2D s;
    EXPECT_EQ(failure_text(s.set_height_parameters(200, 30, 0, 0, 3, 6, 0.05f)), "");
    EXPECT_EQ(s.band_top(), 30);
    EXPECT_EQ(s.band_bottom(), 200);
    struct { int mode, alignment, want_mode, want_alignment; } cases[] = {
        {0, 3, 3, 4}, {7, 7, 3, 4}, {1, 5, 1, 5}, {2, 6, 2, 6}, {3, 4, 3, 4}, {-1, 99, 3, 4},
    };
    for (auto c : cases) {
        EXPECT_EQ(failure_text(s.set_height_parameters(1, 2, 0, 0, c.mode, c.alignment, 0.1f)), "");
        EXPECT_EQ(s.mode(), c.want_mode);
        EXPECT_EQ(s.alignment(), c.want_alignment);
    }
}

TEST(TextScroller2D, InitPlacesLines) {
    const std::string l21(21, 'A'), l55(55, 'A');
    struct { int character_gap, alignment; std::string text; int x; } cases[] = {
        {0, 6, l21, 152}, {0, 5, l21, 76}, {0, 4, l21, 0},
        {1, 6, l21, 131}, {1, 5, l21, 65},   // (320 - 189) / 2 rounds toward zero
        {1, 5, l55, -87},                     // (320 - 495) / 2 = -87.5 toward zero
        {0, 6, "", 320},
    };
    for (const auto& c : cases) {
        imagebuffer target(320, 240);
        TextScroller2D s;
        s.set_imagebuffer(&target);
        EXPECT_EQ(failure_text(s.set_height_parameters(10, 100, 0, c.character_gap, 3, c.alignment, 0.05f)), "");
        EXPECT_EQ(failure_text(s.add_line(c.text.c_str(), 0xFFFFFF)), "");
        EXPECT_EQ(failure_text(s.add_line("AB", 0xFFFFFF)), "");
        EXPECT_EQ(failure_text(s.init()), "");
        EXPECT_EQ(s.line_at(0).x, c.x) << c.text.size() << " characters, alignment " << c.alignment;
        EXPECT_EQ(s.total_height(), 16);
    }
}

TEST(TextScroller2D, DefaultBandIsTheWholeTarget) {
    imagebuffer target(64, 48);
    TextScroller2D s;
    s.set_imagebuffer(&target);
    EXPECT_EQ(failure_text(s.add_line("A", 1)), "");
    EXPECT_EQ(failure_text(s.init()), "");
    EXPECT_EQ(s.band_top(), 0);
    EXPECT_EQ(s.band_bottom(), 47);
    EXPECT_EQ(s.total_height(), 10);  // default line gap 2
}

// Half way through the rise 56 text rows have come up: the first line's top is at row 145 and rows
// 145 ... 198 are drawn. Once risen, the first line's top is at row 89 and the last line's two bottom
// rows, which fall on rows 199 and 200, are not drawn.
TEST(TextScroller2D, FourteenLinesRiseAndStop) {
    struct { double t; int top; } cases[] = {{0.025, 145}, {0.05, 89}, {0.6, 89}, {1.0, 89}};
    for (auto c : cases) {
        fourteen_lines f;
        f.s.render(c.t);
        const auto rows = column0(f.target);
        for (int y = 0; y < 240; ++y) {
            const bool drawn = y >= c.top && y <= 198;
            const uint32_t want = drawn ? uint32_t((y - c.top) / 8 + 1) : 0u;
            ASSERT_EQ(rows[size_t(y)], want) << "t " << c.t << " row " << y;
        }
    }
    fourteen_lines before;
    before.s.render(0.0);
    EXPECT_EQ(column0(before.target), std::vector<uint32_t>(240, 0u));
}

TEST(TextScroller2D, ModesBlendTheColour) {
    struct { int mode; uint32_t under, colour, want; } cases[] = {
        {2, 0x000000, 0xFFFFFF, 0x7F7F7F},
        {1, 0x0000F0, 0x000020, 0x0001FF},  // blend_add: blue saturates, carries into green
        {3, 0x123456, 0x00ABCD, 0x00ABCD},
    };
    for (auto c : cases) {
        imagebuffer target(64, 48);
        target.clear(0);
        for (int i = 0; i < target.count; ++i) target.pixels[i] = c.under;
        TextScroller2D s;
        s.set_imagebuffer(&target);
        EXPECT_EQ(failure_text(s.set_height_parameters(0, 47, 0, 0, c.mode, 4, 0.5f)), "");
        EXPECT_EQ(failure_text(s.add_line(kSolid, c.colour)), "");
        EXPECT_EQ(failure_text(s.init()), "");
        s.render(1.0);
        // Risen: the line's rows 40 ... 47 end at the band's bottom; rows 40 ... 45 are drawn.
        EXPECT_EQ(target.pixels[40 * 64 + 3], c.want) << "mode " << c.mode;
        EXPECT_EQ(target.pixels[40 * 64 + 8], c.under) << "mode " << c.mode;
        EXPECT_EQ(target.pixels[37 * 64 + 3], c.under) << "mode " << c.mode;
    }
}

// Glyph bits map to columns left to right, one glyph row per screen row, with the character gap.
TEST(TextScroller2D, DrawsGlyphRowsAtThePen) {
    imagebuffer target(64, 48);
    target.clear(0);
    TextScroller2D s;
    s.set_imagebuffer(&target);
    EXPECT_EQ(failure_text(s.set_height_parameters(0, 47, 2, 2, 3, 4, 0.5f)), "");
    EXPECT_EQ(failure_text(s.add_line("A0", 0xFFFFFF)), "");
    EXPECT_EQ(failure_text(s.init()), "");
    s.render(1.0);
    const int top = 38;  // risen: 8 rows and 2 gap rows end at the band's bottom row 47
    for (int g = 0; g < 8; ++g) {
        for (int x = 0; x < 24; ++x) {
            uint32_t want = 0;
            if (x < 8 && (font_row('A', g) >> (7 - x) & 1)) want = 0xFFFFFF;
            if (x >= 10 && x < 18 && (font_row('0', g) >> (17 - x) & 1)) want = 0xFFFFFF;
            ASSERT_EQ(target.pixels[(top + g) * 64 + x], want) << "row " << g << " column " << x;
        }
    }
}

TEST(TextScroller2D, EmptyLineTakesItsHeight) {
    imagebuffer target(64, 48);
    target.clear(0);
    TextScroller2D s;
    s.set_imagebuffer(&target);
    EXPECT_EQ(failure_text(s.set_height_parameters(0, 47, 2, 0, 3, 4, 0.5f)), "");
    EXPECT_EQ(failure_text(s.add_line(kSolid, 1)), "");
    EXPECT_EQ(failure_text(s.add_line("", 2)), "");
    EXPECT_EQ(failure_text(s.add_line(kSolid, 3)), "");
    EXPECT_EQ(failure_text(s.init()), "");
    s.render(1.0);
    // 30 rows; the last line's rows end at 45: line 2 at 38..45, the empty line 28..35, line 0 18..25.
    const auto rows = column0(target);
    for (int y = 0; y < 48; ++y) {
        uint32_t want = 0;
        if (y >= 18 && y <= 25) want = 1;
        if (y >= 38 && y <= 45) want = 3;
        EXPECT_EQ(rows[size_t(y)], want) << "row " << y;
    }
}

// Lines wider than the target, and bands reaching outside it, are cut: each visible pixel is what a
// wide enough target would have shown there.
TEST(TextScroller2D, LongLinesAndBandsOutsideAreClipped) {
    const std::string text(55, '\xA0');
    for (int alignment : {4, 5, 6}) {
        imagebuffer wide(2000, 40), narrow(320, 40);
        wide.clear(0);
        narrow.clear(0);
        TextScroller2D w, n;
        w.set_imagebuffer(&wide);
        n.set_imagebuffer(&narrow);
        EXPECT_EQ(failure_text(w.set_height_parameters(0, 39, 0, 1, 3, 4, 0.5f)), "");
        EXPECT_EQ(failure_text(n.set_height_parameters(0, 39, 0, 1, 3, alignment, 0.5f)), "");
        EXPECT_EQ(failure_text(w.add_line(text.c_str(), 0xFFFFFF)), "");
        EXPECT_EQ(failure_text(n.add_line(text.c_str(), 0xFFFFFF)), "");
        EXPECT_EQ(failure_text(w.init()), "");
        EXPECT_EQ(failure_text(n.init()), "");
        w.render(1.0);
        n.render(1.0);
        const int shift = n.line_at(0).x;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 320; ++x) {
                const int wx = x - shift;
                const uint32_t want = (wx >= 0 && wx < 2000) ? wide.pixels[y * 2000 + wx] : 0u;
                ASSERT_EQ(narrow.pixels[y * 320 + x], want) << "alignment " << alignment;
            }
    }
    imagebuffer small(40, 20);
    small.clear(0);
    TextScroller2D s;
    s.set_imagebuffer(&small);
    EXPECT_EQ(failure_text(s.set_height_parameters(5, 100000, 0, 0, 1, 6, 0.05f)), "");
    for (int i = 0; i < 200; ++i) ASSERT_EQ(s.add_line(text.c_str(), 0x010101).message, "");
    EXPECT_EQ(failure_text(s.init()), "");
    for (double t : {0.0, 0.001, 0.02, 0.05, 1.0}) s.render(t);
    EXPECT_EQ(small.pixels[0], 0u);  // above the band
    // A band moved after init to reach far above the target still draws only inside it.
    EXPECT_EQ(failure_text(s.set_height_parameters(-2000000000, 12, 0, 0, 3, 4, 0.05f)), "");
    s.render(1.0);
    EXPECT_NE(small.pixels[0], 0u);
}

TEST(TextScroller2D, LongTextIsCutTo55Characters) {
    TextScroller2D s;
    const std::string text(80, 'B');
    EXPECT_EQ(failure_text(s.add_line(text.c_str(), 1)), "");
    EXPECT_EQ(failure_text(s.add_line(nullptr, 2)), "");
    EXPECT_EQ(s.line_at(0).length, 55);
    EXPECT_EQ(std::string(s.line_at(0).text), std::string(55, 'B'));
    EXPECT_EQ(s.line_at(1).length, 0);
}

TEST(TextScroller2D, FailuresAreReturned) {
    TextScroller2D s;
    EXPECT_EQ(s.set_height_parameters(40, 40, 0, 0, 3, 4, 0.1f).message, "TextScroller2D:set_height_parameters, 0 virtual height!");
    EXPECT_EQ(s.init().message, "TextScroller2D: init() error: imagebuffer not assigned");
    for (int i = 0; i < 200; ++i) ASSERT_FALSE(s.add_line("A", 1).failed()) << i;
    EXPECT_EQ(s.add_line("A", 1).message, "TextScroller2D: add_line error: more than 200 lines");
}
