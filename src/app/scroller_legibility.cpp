/*
 * Measures how well the scrollers' rows read in a drawn frame. scroller_line_top finds where line
 * k's top sits at time t, or rejects a line not wholly inside its band; glyph_mask marks which
 * pixels the line's font glyphs light; contrast_of averages the linear-light luminance of the lit
 * pixels and of the unlit pixels touching them, and turns the two means into a WCAG contrast
 * ratio. measure_frame_legibility runs this for every line of every scroller with one shared
 * channel_table, keeping the row count and the worst ratio, while the single-line entry points
 * build a fresh table on each call.
 */
#include "app/scroller_legibility.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "fx2d/font8x8.h"

namespace {

// Converts an 8-bit sRGB channel to linear light: linear below the 0.03928 threshold, a 2.4 power
// above it, so 0 gives 0 and 255 gives 1.
double channel(uint32_t byte) {
    const double c = double(byte) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Every channel value's linear light, so that a measure takes 256 powers rather than three a pixel.
struct channel_table {
    std::array<double, 256> linear;
    channel_table() {
        for (uint32_t i = 0; i < 256; ++i) linear[i] = channel(i);
    }
    // Same weights as relative_luminance, but reading the precomputed table instead of calling
    // pow.
    double luminance(uint32_t c) const {
        return 0.2126 * linear[(c >> 16) & 0xFF] + 0.7152 * linear[(c >> 8) & 0xFF] + 0.0722 * linear[c & 0xFF];
    }
};

// Which pixels around a line drawn with its top at `top` its glyphs light: two rows and columns of
// margin on every side, so that the pixels touching the glyphs look at their neighbours without a test.
class glyph_mask {
public:
    // The mask's origin is two pixels left of and above the line, so glyph row g lands in mask row
    // g + 2 and bit b of character c in column c * 8 + b + 2; bit 7 is the leftmost pixel.
    glyph_mask(const TextScroller2D::line& line, int32_t top) : left_(line.x - 2), top_(top - 2) {
        // The margin must stay zero, because touches reads it for pixels just outside the glyphs.
        for (auto& r : lit_) r.fill(0);
        for (int32_t g = 0; g < 8; ++g)
            for (int32_t c = 0; c < line.length; ++c) {
                const uint8_t bits = font_row(static_cast<unsigned char>(line.text[c]), g);
                for (int32_t b = 0; b < 8; ++b) lit_[std::size_t(g + 2)][std::size_t(c * 8 + b + 2)] = (bits >> (7 - b)) & 1;
            }
    }
    // For (x, y) one pixel around the line at most.
    bool lit(int32_t x, int32_t y) const { return lit_[std::size_t(y - top_)][std::size_t(x - left_)] != 0; }
    // For a pixel at most one outside the line, its eight neighbours are at most two outside,
    // which the margin covers, so no bounds test is needed.
    bool touches(int32_t x, int32_t y) const {
        const std::size_t r = std::size_t(y - top_), c = std::size_t(x - left_);
        return (lit_[r - 1][c - 1] | lit_[r - 1][c] | lit_[r - 1][c + 1] | lit_[r][c - 1] | lit_[r][c + 1] |
                lit_[r + 1][c - 1] | lit_[r + 1][c] | lit_[r + 1][c + 1]) != 0;
    }

private:
    int32_t left_, top_;
    // Twelve rows are eight glyph rows plus two rows of margin above and below; the width is sized
    // for max_characters glyphs plus the same margins.
    std::array<std::array<uint8_t, TextScroller2D::max_characters * 8 + 4>, 12> lit_;
};

std::optional<float> contrast_of(const imagebuffer& frame, const TextScroller2D::line& line, int32_t top,
                                 const channel_table& table) {
    const glyph_mask mask(line, top);
    double glyph = 0, around = 0;
    int64_t glyph_count = 0, around_count = 0;
    // Visits exactly one pixel around the line on every side, the range that lit and touches
    // accept.
    for (int32_t y = top - 1; y <= top + 8; ++y)
        for (int32_t x = line.x - 1; x <= line.x + line.length * 8; ++x) {
            // Pixels off the frame count for neither mean, so a line partly off screen is judged
            // on the part that shows.
            if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
            if (mask.lit(x, y)) {
                glyph += table.luminance(frame.pixels[frame.row_offsets[y] + x]);
                ++glyph_count;
            } else if (mask.touches(x, y)) {
                around += table.luminance(frame.pixels[frame.row_offsets[y] + x]);
                ++around_count;
            }
        }
    // A line with no lit pixel, such as an empty or all-space one, has no ratio.
    if (glyph_count == 0 || around_count == 0) return std::nullopt;
    // The ratio of the two means, not a mean of ratios: white glyphs on black give (1 + 0.05) / (0
    // + 0.05) = 21.
    return float(contrast_ratio(glyph / double(glyph_count), around / double(around_count)));
}

// Nothing while the scroller is inactive at t or the line is not wholly inside the band.
std::optional<float> line_contrast_at(const intro_show& show, std::size_t s, int32_t k, double t,
                                      const channel_table& table) {
    const TextScroller2D& scroller = show.scrollers[s];
    if (!scroller.is_active(t)) return std::nullopt;
    const int32_t top = scroller_line_top(scroller, show.programme.scrollers[s].rise, k, t);
    if (top < 0) return std::nullopt;
    return contrast_of(show.frame, scroller.line_at(k), top, table);
}

}  // namespace

int32_t scroller_line_top(const TextScroller2D& s, float rise, int32_t k, double t) {
    double r = (t - s.start()) / (s.end() - s.start()) / double(rise);
    if (r > 1) r = 1;
    const int64_t d = int64_t(std::ceil(r * s.total_height()));
    int64_t j = d + s.band_top() - s.band_bottom();
    int64_t i = s.band_top() + 1;
    if (j < 0 && d < 0) return -1;
    if (j < 0) {
        i = s.band_top() + 1 - j;
        j = 0;
    }
    const int64_t top = i + int64_t(k) * 8 - j;
    if (int64_t(k) * 8 < j || top < s.band_top() + 1 || top + 8 > s.band_bottom() - 1) return -1;
    return int32_t(top);
}

// The uncached form of channel_table::luminance, taking three powers per call.
double relative_luminance(uint32_t c) {
    return 0.2126 * channel((c >> 16) & 0xFF) + 0.7152 * channel((c >> 8) & 0xFF) + 0.0722 * channel(c & 0xFF);
}

// Order of the arguments does not matter; equal luminances give 1.
double contrast_ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// Builds a fresh 256-entry table on every call; measure_frame_legibility shares one across all
// lines.
std::optional<float> line_contrast(const imagebuffer& frame, const TextScroller2D::line& line, int32_t top) {
    return contrast_of(frame, line, top, channel_table());
}

std::optional<float> scroller_line_contrast(const intro_show& show, std::size_t s, int32_t k, double t) {
    return line_contrast_at(show, s, k, t, channel_table());
}

// Each row that stands wholly inside its band at t is counted; rows rejected by line_contrast_at
// are skipped.
frame_legibility measure_frame_legibility(const intro_show& show, double t) {
    const channel_table table;
    frame_legibility f;
    for (std::size_t s = 0; s < show.scrollers.size(); ++s)
        for (int32_t k = 0; k < show.scrollers[s].line_count(); ++k) {
            const std::optional<float> ratio = line_contrast_at(show, s, k, t, table);
            if (!ratio) continue;
            // The first measured row sets worst, so worst stays 0 only when no row was measured.
            f.worst = f.rows == 0 ? *ratio : std::min(f.worst, *ratio);
            ++f.rows;
        }
    return f;
}
