#include "legibility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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

// The screen row of line k's top while it stands wholly inside the drawn rows at t, else -1. The same
// arithmetic as TextScroller2D's render with the programme's gaps of 0.
int32_t line_top(const TextScroller2D& s, float rise, int32_t k, double t) {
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

}  // namespace

float row_legibility::worst() const { return ratios.empty() ? 0.0f : *std::min_element(ratios.begin(), ratios.end()); }

float row_legibility::median() const {
    if (ratios.empty()) return 0.0f;
    std::vector<float> sorted = ratios;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
}

double row_legibility::share_under(float ratio) const {
    if (ratios.empty()) return 0.0;
    return double(std::count_if(ratios.begin(), ratios.end(), [&](float r) { return r < ratio; })) / double(ratios.size());
}

double relative_luminance(uint32_t c) {
    return 0.2126 * channel((c >> 16) & 0xFF) + 0.7152 * channel((c >> 8) & 0xFF) + 0.0722 * channel(c & 0xFF);
}

double contrast_ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

std::vector<row_legibility> legibility_rows(const intro_show& show, int64_t frames) {
    std::vector<row_legibility> rows;
    for (std::size_t s = 0; s < show.scrollers.size(); ++s)
        for (int32_t k = 0; k < show.scrollers[s].line_count(); ++k) {
            const TextScroller2D::line& line = show.scrollers[s].line_at(k);
            if (line.length == 0) continue;
            row_legibility row;
            row.scroller = int32_t(s) + 1;
            row.line = k + 1;
            for (int32_t c = 0; c < line.length; ++c) {
                const unsigned char code = static_cast<unsigned char>(line.text[c]);
                row.text += code >= 32 && code < 127 ? char(code) : ' ';
            }
            row.ratios.reserve(std::size_t(frames));
            rows.push_back(std::move(row));
        }
    return rows;
}

// The row's glyph pixels against the unlit pixels touching them (the eight around each), both as mean
// relative luminances.
void measure_legibility(const intro_show& show, double t, std::vector<row_legibility>& rows) {
    const imagebuffer& frame = show.frame;
    for (row_legibility& row : rows) {
        const TextScroller2D& s = show.scrollers[std::size_t(row.scroller - 1)];
        if (!s.is_active(t)) continue;
        const int32_t top = line_top(s, show.programme.scrollers[std::size_t(row.scroller - 1)].rise, row.line - 1, t);
        if (top < 0) continue;
        const TextScroller2D::line& line = s.line_at(row.line - 1);
        double glyph = 0, around = 0;
        int64_t glyph_count = 0, around_count = 0;
        for (int32_t y = top - 1; y <= top + 8; ++y)
            for (int32_t x = line.x - 1; x <= line.x + line.length * 8; ++x) {
                if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
                const double l = relative_luminance(frame.pixels[frame.row_offsets[y] + x]);
                if (lit(line, line.x, top, x, y)) {
                    glyph += l;
                    ++glyph_count;
                    continue;
                }
                bool touches = false;
                for (int32_t dy = -1; dy <= 1 && !touches; ++dy)
                    for (int32_t dx = -1; dx <= 1 && !touches; ++dx) touches = lit(line, line.x, top, x + dx, y + dy);
                if (touches) {
                    around += l;
                    ++around_count;
                }
            }
        if (glyph_count == 0 || around_count == 0) continue;
        row.ratios.push_back(float(contrast_ratio(glyph / double(glyph_count), around / double(around_count))));
    }
}

std::string legibility_report(std::vector<row_legibility> rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const row_legibility& a, const row_legibility& b) {
        if (a.share_under(3.0f) != b.share_under(3.0f)) return a.share_under(3.0f) > b.share_under(3.0f);
        return a.worst() < b.worst();
    });
    std::string out = "scroller line  worst  median  under 3:1  text\n";
    double worst_share = 0;
    int32_t measured = 0;
    char text[160];
    for (const row_legibility& row : rows) {
        if (row.ratios.empty()) continue;
        ++measured;
        worst_share = std::max(worst_share, row.share_under(3.0f));
        std::snprintf(text, sizeof text, "%8d %4d %6.2f %7.2f %9.1f %%  %s\n", row.scroller, row.line, double(row.worst()),
                      double(row.median()), 100.0 * row.share_under(3.0f), row.text.c_str());
        out += text;
    }
    std::snprintf(text, sizeof text, "legibility: %d rows, worst share under 3:1: %.1f %%\n", measured, 100.0 * worst_share);
    return out + text;
}
