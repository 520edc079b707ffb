#include "app/preview_bar.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/preview_timeline.h"
#include "app/text_drawing.h"

namespace {

constexpr int margin = 4;
constexpr int glyph = 8;
constexpr int lane_height = 10;  // a lane: a line of text and a pixel above and below
constexpr int status_y = 3;

// The width of a line of text in the 8x8 font, and whether it fits between the bar's margins.
int text_width(const char* text) { return int(std::char_traits<char>::length(text)) * glyph; }
bool fits(const imagebuffer& bar, const char* text) { return text_width(text) <= bar.width - 2 * margin; }

// The label column fits the longest lane label, between these many characters.
constexpr int least_label_characters = 7, most_label_characters = int(timeline_label_characters);

// Where everything stands on the bar: the loop's lanes from under the status line, one row each, its
// checkpoints and scale; then the ending's title, lanes and checkpoints; the message line last. The bar
// grows with the lanes the show has.
struct bar_layout {
    int label_width;
    int loop_lanes_y;
    int loop_coverage_y;
    int scale_y;
    int ending_title_y;
    int ending_lanes_y;
    int ending_coverage_y;
    int message_y;
    int height;
};

int label_characters(const std::vector<timeline_lane>& lanes, int least) {
    for (const timeline_lane& l : lanes) least = std::max(least, int(l.name.size()));
    return std::min(least, most_label_characters);
}

bar_layout layout_of(std::size_t loop_lanes, std::size_t ending_lanes, int label_characters) {
    bar_layout l{};
    l.label_width = label_characters * glyph;
    l.loop_lanes_y = 14;
    l.loop_coverage_y = l.loop_lanes_y + int(loop_lanes) * lane_height + 1;
    l.scale_y = l.loop_coverage_y + 4;
    l.ending_title_y = l.scale_y + 12;
    l.ending_lanes_y = l.ending_title_y + 12;
    l.ending_coverage_y = l.ending_lanes_y + int(ending_lanes) * lane_height + 1;
    l.message_y = l.ending_coverage_y + 6;
    l.height = l.message_y + glyph + 4;
    return l;
}

bar_layout layout_of(const preview_player& player) {
    const std::vector<timeline_lane>& loop = player.loop_lanes();
    const std::vector<timeline_lane>& ending = player.ending_lanes();
    return layout_of(loop.size(), ending.size(), label_characters(ending, label_characters(loop, least_label_characters)));
}

constexpr uint32_t background = 0x1C1C24, lane_even = 0x2A2A34, lane_odd = 0x32323E, label_colour = 0xA0A0B0,
                   text_colour = 0xE8E8E8, dim_colour = 0x70707C, ink = 0x101010, marker_colour = 0xFFFFFF,
                   kept_colour = 0x50C050, missing_colour = 0x404048, error_colour = 0xFF6A5A,
                   note_colour = 0x9AE08A;

// The time axis: normalised time 0 at `left`, 1 at `right`.
struct axis {
    int left;
    int right;
    int x_of(double t) const { return left + static_cast<int>(t * (right - left)); }
    double t_of(int x) const { return static_cast<double>(x - left) / (right - left); }
};

axis axis_for(int width, const bar_layout& l) {
    return {margin + l.label_width + margin, std::max(width - margin, margin + l.label_width + 2 * margin)};
}

void draw_lanes(imagebuffer& bar, const axis& a, int y, const std::vector<timeline_lane>& lanes, bool lit) {
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        const int top = y + int(i) * lane_height;
        draw_text(bar, margin, top + 1, lanes[i].name, lit ? label_colour : dim_colour, a.left - margin);
        fill_rect(bar, a.left, top, a.right - a.left, lane_height, i % 2 ? lane_odd : lane_even);
        const std::vector<timeline_span>& spans = lanes[i].spans;
        for (std::size_t s = 0; s < spans.size(); ++s) {
            const timeline_span& span = spans[s];
            const int x0 = a.x_of(span.start);
            const int x1 = std::max(a.x_of(span.end), x0 + 2);
            // A later window of the lane covers this one from its start: the name stops there.
            const int next = s + 1 < spans.size() ? a.x_of(spans[s + 1].start) : a.right;
            const uint32_t colour = lit ? span.colour : (span.colour >> 1) & 0x7F7F7F;
            fill_rect(bar, x0, top + 1, x1 - x0, lane_height - 2, colour);
            fill_rect(bar, x0, top + 1, 1, lane_height - 2, ink);
            if (std::min(x1, next) - x0 >= glyph + 2) draw_text(bar, x0 + 2, top + 1, span.name, ink, std::min(x1, next));
            else draw_text(bar, x1 + 1, top + 1, span.name, colour, next);  // too narrow: the name follows it
        }
    }
}

// Which checkpoints are kept: slot i covers the interval from its frame on.
template <class Has>
void draw_coverage(imagebuffer& bar, const axis& a, int y, std::size_t slots, int64_t interval, int64_t frames, Has has) {
    fill_rect(bar, a.left, y, a.right - a.left, 2, missing_colour);
    for (std::size_t i = 0; i < slots; ++i) {
        if (!has(i)) continue;
        const int64_t first = int64_t(i) * interval;
        const int x0 = a.x_of(double(first) / double(frames));
        const int x1 = a.x_of(double(std::min(first + interval, frames)) / double(frames));
        fill_rect(bar, x0, y, std::max(x1 - x0, 1), 2, kept_colour);
    }
}

void draw_marker(imagebuffer& bar, const axis& a, double t, int top, int bottom) {
    const int x = std::clamp(a.x_of(t), a.left, a.right - 1);
    fill_rect(bar, x, top, 1, bottom - top, marker_colour);
    fill_rect(bar, x - 2, top - 2, 5, 1, marker_colour);
    fill_rect(bar, x - 1, top - 1, 3, 1, marker_colour);
}

// The smallest step of seconds, from 10 up, that puts at least `pixels` between its marks.
int scale_step(const axis& a, double loop_seconds, int pixels, int multiple_of) {
    for (int step : {10, 30, 60, 300, 600, 1800})
        if (step % multiple_of == 0 && double(a.right - a.left) * step / loop_seconds >= pixels) return step;
    return 3600;
}

void draw_scale(imagebuffer& bar, const axis& a, int scale_y, double loop_seconds) {
    // A mark every 10 s and a label on each where there is room; longer loops take longer steps.
    const int tick = scale_step(a, loop_seconds, 4, 1);
    const int label = scale_step(a, loop_seconds, 3 * glyph, tick);
    for (int s = 0; s <= loop_seconds; s += tick) {
        const int x = a.x_of(s / loop_seconds);
        fill_rect(bar, x, scale_y - 1, 1, 3, label_colour);
        if (s % label == 0) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", s);
            const int w = text_width(text);
            draw_text(bar, std::clamp(x - w / 2, a.left, a.right - w), scale_y + 2, text, label_colour);
        }
    }
}

// The scroller rows wholly shown in the frame and the worst of their contrast ratios, in another colour
// when a row reads poorly; empty when no row is shown. The text is held in place: the bar is drawn every
// frame and allocates nothing.
struct legibility_figure {
    char text[64] = "";
    uint32_t colour = note_colour;
};

legibility_figure figure_of(const frame_legibility& f) {
    legibility_figure figure;
    if (f.rows == 0) return figure;
    const bool poor = f.worst < legible_ratio;
    std::snprintf(figure.text, sizeof figure.text, "%d row%s, worst %.2f:1%s", f.rows, f.rows == 1 ? "" : "s",
                  double(f.worst), poor ? " (under 3:1)" : "");
    figure.colour = poor ? error_colour : note_colour;
    return figure;
}

}  // namespace

int preview_bar_height(const preview_player& player) { return layout_of(player).height; }

int preview_bar_height(std::size_t loop_lanes, std::size_t ending_lanes) {
    return layout_of(loop_lanes, ending_lanes, least_label_characters).height;
}

void draw_preview_bar(imagebuffer& bar, const preview_player& player, const preview_bar_state& state) {
    const std::vector<timeline_lane>& loop_lanes = player.loop_lanes();
    const std::vector<timeline_lane>& ending_lanes = player.ending_lanes();
    fill_rect(bar, 0, 0, bar.width, bar.height, background);
    const bar_layout l = layout_of(player);
    const axis a = axis_for(bar.width, l);
    const preview_position p = player.shown();
    const bool shown = player.has_shown();
    const int64_t loop = player.loop_frames();
    const int64_t ending = player.ending_frames();
    const int64_t interval = player.interval();
    // In the ending the loop's clock goes on under it.
    const int64_t loop_frame = p.in_ending() ? (p.loop_frame + p.ending_frame) % loop : p.loop_frame;

    char text[160];
    // Two spaces between the fields where the bar has room for them, one on a bar as narrow as the frame.
    for (const char* gap : {"  ", " "}) {
        std::snprintf(text, sizeof text, "%7.3f s%sframe %4lld%s%5.1f fps%s%s", double(loop_frame) / player.fps(), gap,
                      static_cast<long long>(loop_frame), gap, state.frame_rate, gap, state.playing ? "playing" : "paused");
        if (fits(bar, text)) break;
    }
    const int status_end = draw_text(bar, margin, status_y, shown ? text : "loading", text_colour);
    // The figure stands at the status line's right end; a bar too narrow for both (the frame at its own
    // size) shows it on the message line while that has nothing else to say.
    const legibility_figure figure = shown ? figure_of(player.shown_legibility()) : legibility_figure{};
    const int figure_x = bar.width - margin - text_width(figure.text);
    const bool figure_on_status = figure_x >= status_end + glyph;
    if (figure_on_status) draw_text(bar, figure_x, status_y, figure.text, figure.colour);

    draw_lanes(bar, a, l.loop_lanes_y, loop_lanes, true);
    draw_coverage(bar, a, l.loop_coverage_y, player.loop_checkpoint_count(), interval, loop,
                  [&](std::size_t i) { return player.has_loop_checkpoint(i); });
    draw_scale(bar, a, l.scale_y, player.loop_seconds());
    if (shown) draw_marker(bar, a, double(loop_frame) / double(loop), l.loop_lanes_y, l.loop_coverage_y + 2);

    if (p.in_ending() && shown) {
        std::snprintf(text, sizeof text, "ending %6.3f s  frame %3lld of %lld  begun at %.3f s",
                      double(p.ending_frame) / player.fps(), static_cast<long long>(p.ending_frame),
                      static_cast<long long>(ending), double(p.loop_frame) / player.fps());
        // Where the bar is too narrow, the moment it was begun at is left to the loop's marker.
        if (!fits(bar, text))
            std::snprintf(text, sizeof text, "ending %6.3f s  frame %3lld of %lld", double(p.ending_frame) / player.fps(),
                          static_cast<long long>(p.ending_frame), static_cast<long long>(ending));
        draw_text(bar, margin, l.ending_title_y, text, text_colour);
    } else {
        draw_text(bar, margin, l.ending_title_y, "ending: E begins it at the moment shown", dim_colour);
    }
    draw_lanes(bar, a, l.ending_lanes_y, ending_lanes, p.in_ending());
    if (p.in_ending()) {
        draw_coverage(bar, a, l.ending_coverage_y, player.ending_checkpoint_count(), interval, ending,
                      [&](std::size_t i) { return player.has_ending_checkpoint(i); });
        if (shown) draw_marker(bar, a, double(p.ending_frame) / double(ending), l.ending_lanes_y, l.ending_coverage_y + 2);
    }

    if (const std::optional<preview_position> w = player.waiting()) {
        std::snprintf(text, sizeof text, "seeking %.3f s%s: replaying from the last checkpoint",
                      double(w->in_ending() ? w->ending_frame : w->loop_frame) / player.fps(),
                      w->in_ending() ? " of the ending" : "");
        draw_text(bar, margin, l.message_y, text, note_colour);
    } else if (!state.message.empty()) {
        draw_text(bar, margin, l.message_y, state.message, state.message_is_error ? error_colour : note_colour);
    } else if (!figure_on_status) {
        draw_text(bar, margin, l.message_y, figure.text, figure.colour);
    }
}

std::optional<preview_position> preview_bar_seek(int width, int x, int y, const preview_player& player) {
    const bar_layout l = layout_of(player);
    const axis a = axis_for(width, l);
    const double t = std::clamp(a.t_of(x), 0.0, 1.0);
    if (y >= l.loop_lanes_y - 2 && y < l.ending_title_y) {
        const int64_t frames = player.loop_frames();
        return preview_position{std::min(static_cast<int64_t>(t * double(frames)), frames - 1)};
    }
    const preview_position p = player.shown();
    if (y >= l.ending_lanes_y - 2 && y < l.ending_coverage_y + 4 && p.in_ending()) {
        const int64_t frames = player.ending_frames();
        return preview_position{p.loop_frame, std::min(static_cast<int64_t>(t * double(frames)), frames - 1)};
    }
    return std::nullopt;
}
