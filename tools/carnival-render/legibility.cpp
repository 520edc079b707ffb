/*
 * Collects and reports each scroller row's contrast over a run. legibility_rows builds one empty
 * record per non-empty line. measure_legibility then appends a ratio after each drawn frame for
 * which the app returns one, and legibility_report sorts and prints the records. Row numbers are
 * kept 1-based and turned back to 0-based only when asking for a ratio.
 */
#include "legibility.h"

#include <algorithm>
#include <cstdio>
#include <optional>

float row_legibility::worst() const { return ratios.empty() ? 0.0f : *std::min_element(ratios.begin(), ratios.end()); }

float row_legibility::median() const {
    if (ratios.empty()) return 0.0f;
    std::vector<float> sorted = ratios;
    std::sort(sorted.begin(), sorted.end());
    // For an even count this is the upper of the two middle values: ratios 1, 2, 4, 8 give 4.
    return sorted[sorted.size() / 2];
}

double row_legibility::share_under(float ratio) const {
    if (ratios.empty()) return 0.0;
    // Strictly under: a ratio exactly equal to the limit is not counted.
    return double(std::count_if(ratios.begin(), ratios.end(), [&](float r) { return r < ratio; })) / double(ratios.size());
}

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
                // Characters outside printable ASCII become spaces, so each row prints on one
                // line.
                row.text += code >= 32 && code < 127 ? char(code) : ' ';
            }
            row.ratios.reserve(std::size_t(frames));
            rows.push_back(std::move(row));
        }
    return rows;
}

void measure_legibility(const intro_show& show, double t, std::vector<row_legibility>& rows) {
    for (row_legibility& row : rows)
        if (const std::optional<float> ratio = scroller_line_contrast(show, std::size_t(row.scroller - 1), row.line - 1, t))
            row.ratios.push_back(*ratio);
}

std::string legibility_report(std::vector<row_legibility> rows) {
    // Rows with the largest share under the limit come first, with ties broken by the lower worst
    // ratio. The stable sort keeps scroller and line order when both are equal.
    std::stable_sort(rows.begin(), rows.end(), [](const row_legibility& a, const row_legibility& b) {
        const double share_a = a.share_under(legible_ratio), share_b = b.share_under(legible_ratio);
        if (share_a != share_b) return share_a > share_b;
        return a.worst() < b.worst();
    });
    std::string out = "scroller line  worst  median  under 3:1  text\n";
    double worst_share = 0;
    int32_t measured = 0;
    char text[160];
    for (const row_legibility& row : rows) {
        // Rows never wholly shown are left out of both the table and the row count.
        if (row.ratios.empty()) continue;
        ++measured;
        worst_share = std::max(worst_share, row.share_under(legible_ratio));
        std::snprintf(text, sizeof text, "%8d %4d %6.2f %7.2f %9.1f %%  %s\n", row.scroller, row.line, double(row.worst()),
                      double(row.median()), 100.0 * row.share_under(legible_ratio), row.text.c_str());
        out += text;
    }
    std::snprintf(text, sizeof text, "legibility: %d rows, worst share under 3:1: %.1f %%\n", measured, 100.0 * worst_share);
    return out + text;
}
