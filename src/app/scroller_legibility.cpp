#include "app/scroller_legibility.h"

#include <algorithm>
#include <cmath>

#include "fx2d/font8x8.h"

namespace {

double channel(uint32_t byte) {
    const double c = double(byte) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Whether pixel (x, y) of the line drawn at (left, top) is lit by its glyph.
bool lit(const TextScroller2D::line& line, int32_t left, int32_t top, int32_t x, int32_t y) {
    const int32_t c = (x - left) >> 3, g = y - top;
    if (x < left || c >= line.length || g < 0 || g >= 8) return false;
    return (font_row(static_cast<unsigned char>(line.text[c]), g) & (0x80 >> ((x - left) & 7))) != 0;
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

double relative_luminance(uint32_t c) {
    return 0.2126 * channel((c >> 16) & 0xFF) + 0.7152 * channel((c >> 8) & 0xFF) + 0.0722 * channel(c & 0xFF);
}

double contrast_ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

std::optional<float> line_contrast(const imagebuffer& frame, const TextScroller2D::line& line, int32_t top) {
    double glyph = 0, around = 0;
    int64_t glyph_count = 0, around_count = 0;
    for (int32_t y = top - 1; y <= top + 8; ++y)
        for (int32_t x = line.x - 1; x <= line.x + line.length * 8; ++x) {
            if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
            if (lit(line, line.x, top, x, y)) {
                glyph += relative_luminance(frame.pixels[frame.row_offsets[y] + x]);
                ++glyph_count;
                continue;
            }
            bool touches = false;
            for (int32_t dy = -1; dy <= 1 && !touches; ++dy)
                for (int32_t dx = -1; dx <= 1 && !touches; ++dx) touches = lit(line, line.x, top, x + dx, y + dy);
            if (touches) {
                around += relative_luminance(frame.pixels[frame.row_offsets[y] + x]);
                ++around_count;
            }
        }
    if (glyph_count == 0 || around_count == 0) return std::nullopt;
    return float(contrast_ratio(glyph / double(glyph_count), around / double(around_count)));
}

std::optional<float> scroller_line_contrast(const intro_show& show, std::size_t s, int32_t k, double t) {
    const TextScroller2D& scroller = show.scrollers[s];
    if (!scroller.is_active(t)) return std::nullopt;
    const int32_t top = scroller_line_top(scroller, show.programme.scrollers[s].rise, k, t);
    if (top < 0) return std::nullopt;
    return line_contrast(show.frame, scroller.line_at(k), top);
}

frame_legibility measure_frame_legibility(const intro_show& show, double t) {
    frame_legibility f;
    for (std::size_t s = 0; s < show.scrollers.size(); ++s)
        for (int32_t k = 0; k < show.scrollers[s].line_count(); ++k) {
            const std::optional<float> ratio = scroller_line_contrast(show, s, k, t);
            if (!ratio) continue;
            f.worst = f.rows == 0 ? *ratio : std::min(f.worst, *ratio);
            ++f.rows;
        }
    return f;
}
