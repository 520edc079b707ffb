// The previewer's bar over the shows it plays: a lane and a label for every layer, clicks that seek on
// each of them, and the figure of how well the scroller rows of the frame shown read.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/intro.h"
#include "app/preview_bar.h"
#include "app/preview_player.h"
#include "app/scroller_legibility.h"
#include "app/show_default.h"
#include "app/show_file.h"
#include "app/text_drawing.h"
#include "show_harness.h"

namespace {

constexpr int bar_width = 640;
constexpr int label_x = 4;

// The default show file with every effect of the library after one step of the frame or another: 13
// lanes more than the default show's.
struct many_layers_folder {
    data_folder_without folder{{show_file_name}};
    many_layers_folder() {
        std::ifstream in(show_data_dir() + "/" + show_file_name);
        std::stringstream text;
        text << in.rdbuf();
        const char* effects[] = {"blur2D",  "zblur",    "Rainbow2D", "Rubbing2D", "Mosaic2D", "Sniper2D", "tomato2D",
                                 "noise2D", "clouds2D", "plasma2D",  "fade2D",    "flash2D",  "picture2D"};
        const char* steps[] = {"scene", "bump", "scrollers", "logos", "flashes"};
        for (int i = 0; i < 13; ++i) {
            text << "\n[[layer]]\neffect = \"" << effects[i] << "\"\nwindow = [" << i * 0.07 << ", " << i * 0.07 + 0.1
                 << "]\nafter = \"" << steps[i % 5] << "\"\n";
            if (i == 12) text << "picture = \"logo_pz.png\"\nblend = \"half\"\n";
        }
        std::ofstream(folder.path() + "/" + show_file_name) << text.str();
    }
};

// Which pixels of a band of rows differ from the bar's background (its bottom-left corner).
std::vector<bool> lit_mask(const imagebuffer& b, uint32_t background, int x0, int x1, int y) {
    std::vector<bool> mask;
    for (int r = y; r < y + 8; ++r)
        for (int x = x0; x < x1; ++x) mask.push_back(r >= 0 && r < b.height && b.pixels[b.row_offsets[r] + x] != background);
    return mask;
}

// The rows at which a lane's label stands in the bar's label column (which ends at column_end): its
// glyphs, and nothing else in the two characters after them.
std::vector<int> label_rows(const imagebuffer& bar, const std::string& label, int column_end) {
    imagebuffer alone(bar_width, 8);
    alone.clear(0);
    draw_text(alone, label_x, 0, label, 0xFFFFFF);
    const int end = std::min(label_x + int(label.size()) * 8 + 16, column_end);
    const std::vector<bool> want = lit_mask(alone, 0, 0, end, 0);
    const uint32_t background = bar.pixels[bar.row_offsets[bar.height - 1]];
    std::vector<int> rows;
    for (int y = 0; y + 8 <= bar.height; ++y)
        if (lit_mask(bar, background, 0, end, y) == want) rows.push_back(y);
    return rows;
}

struct loaded_player {
    headless_platform platform;
    preview_player player;
    loaded_player(int32_t fps, int64_t interval, const std::string& data_dir)
        : platform(fps), player(platform, fps, interval) {
        const load_report report = player.load(show_settings_for(data_dir, true));
        EXPECT_FALSE(report.failed());
    }
};

void settle(preview_player& player) {
    while (player.waiting()) player.work(preview_player::clock::now() + std::chrono::milliseconds(20));
}

}  // namespace

// Every layer of the show, the default one and one with every effect of the library added, has a lane
// with its label alone on its row, the lanes one under the other without overlapping, its window drawn
// on that row where its start falls on the time axis, and a click there (on the lowest lanes too) seeks
// the loop frame of that start. The ending's lanes follow under the loop's.
TEST(PreviewBar, EveryLayerHasALaneItsLabelAndAClickThatSeeksItsWindow) {
    many_layers_folder many;
    for (const std::string& folder : {show_data_dir(), many.folder.path()}) {
        SCOPED_TRACE(folder);
        loaded_player p(60, 60, folder);
        const std::vector<timeline_lane>& lanes = p.player.loop_lanes();
        const std::size_t expected_lanes =
            loop_timeline(default_programme()).size() + (folder == show_data_dir() ? 0 : 13);
        ASSERT_EQ(lanes.size(), expected_lanes);

        // The label column fits the longest label, of 7 characters at least; the time axis starts after it.
        std::size_t longest = 7;
        for (const auto* all : {&lanes, &p.player.ending_lanes()})
            for (const timeline_lane& lane : *all) longest = std::max(longest, lane.name.size());
        const int column_end = label_x + int(longest) * 8 + 4;

        imagebuffer bar(bar_width, preview_bar_height(p.player));
        draw_preview_bar(bar, p.player, {});
        const int64_t frames = p.player.loop_frames();
        int previous = -1;
        for (const timeline_lane& lane : lanes) {
            SCOPED_TRACE(lane.name);
            const std::vector<int> rows = label_rows(bar, lane.name, column_end);
            ASSERT_EQ(rows.size(), 1u);
            const int y = rows[0];
            EXPECT_GE(y, previous + 9);  // a text row and at least a pixel between labels
            previous = y;

            // The window's first column: the pixel after its dark edge has the window's colour.
            ASSERT_EQ(lane.spans.size(), 1u);
            const timeline_span& span = lane.spans[0];
            int first = -1;
            for (int x = label_x + int(lane.name.size()) * 8; x < bar_width && first < 0; ++x)
                if (bar.pixels[bar.row_offsets[y + 1] + x] == span.colour) first = x - 1;
            ASSERT_GT(first, 0);
            // Clicks at the top and the foot of its row seek the loop frame at its start, within a column.
            for (int click_y : {y, y + 7}) {
                const std::optional<preview_position> seek = preview_bar_seek(bar_width, first, click_y, p.player);
                ASSERT_TRUE(seek.has_value());
                EXPECT_FALSE(seek->in_ending());
                EXPECT_NEAR(double(seek->loop_frame), span.start * double(frames), double(frames) / 500.0 + 1.0);
            }
            // Further right, a later frame.
            const std::optional<preview_position> later = preview_bar_seek(bar_width, first + 50, y + 4, p.player);
            ASSERT_TRUE(later.has_value());
            EXPECT_GT(later->loop_frame, preview_bar_seek(bar_width, first, y + 4, p.player)->loop_frame);
        }
        for (const timeline_lane& lane : p.player.ending_lanes()) {
            SCOPED_TRACE(lane.name);
            const std::vector<int> rows = label_rows(bar, lane.name, column_end);
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_GE(rows[0], previous + 9);
            previous = rows[0];
        }
        EXPECT_LE(previous + 8, bar.height);
    }
}

// The figure of the frame shown is that of the same frame in a run from the load: at 10 s the first
// scroller stands whole, every row of it shown; under the flash that closes it at 22.5 s its rows read
// poorly; at 24.3 s no scroller is on. The bar writes the figure at the status line's end (on the message
// line when the bar is as narrow as the frame), in another colour when a row reads under 3:1, and nothing
// when no row is shown. An ending's frame has none.
TEST(PreviewBar, ShowsHowTheRowsOfTheFrameShownRead) {
    constexpr int32_t fps = 10;
    const std::set<int64_t> wanted = {100, 225, 243};
    std::map<int64_t, frame_legibility> expected;
    int32_t first_scroller_rows = 0;
    {
        headless_platform platform(fps);
        const std::unique_ptr<intro_show> show = load_show(platform, show_settings_for(show_data_dir(), true));
        for (int32_t k = 0; k < show->scrollers[0].line_count(); ++k)
            if (show->scrollers[0].line_at(k).length > 0) ++first_scroller_rows;
        for (int64_t frame = 0; frame <= *wanted.rbegin(); ++frame) {
            const double t = show->demo_time;
            intro_loop_turn(*show);
            if (wanted.count(frame)) expected[frame] = measure_frame_legibility(*show, t);
        }
    }
    EXPECT_EQ(expected[100].rows, first_scroller_rows);
    EXPECT_GE(expected[100].worst, legible_ratio);
    ASSERT_GT(expected[225].rows, 0);
    ASSERT_LT(expected[225].worst, legible_ratio);
    EXPECT_EQ(expected[243].rows, 0);

    loaded_player p(fps, 10, show_data_dir());
    std::map<int64_t, std::set<uint32_t>> status_colours, narrow_message_colours;
    std::set<uint32_t> narrow_status_colours;  // the moment's text alone
    for (int64_t frame : wanted) {
        SCOPED_TRACE(frame);
        p.player.seek(preview_position{frame});
        settle(p.player);
        ASSERT_EQ(p.player.shown(), preview_position{frame});
        EXPECT_EQ(p.player.shown_legibility(), expected[frame]);

        imagebuffer bar(bar_width, preview_bar_height(p.player));
        draw_preview_bar(bar, p.player, {});
        const uint32_t background = bar.pixels[bar.row_offsets[bar.height - 1]];
        // The status line's right half: the moment's own text ends well before it.
        for (int y = 0; y < 12; ++y)
            for (int x = bar_width / 2 + 40; x < bar_width; ++x)
                if (bar.pixels[bar.row_offsets[y] + x] != background) status_colours[frame].insert(bar.pixels[bar.row_offsets[y] + x]);

        // As wide as the frame: the moment's text fills the status line, and the figure stands on the
        // message line, whole (its text is under 40 characters).
        imagebuffer narrow(320, preview_bar_height(p.player));
        draw_preview_bar(narrow, p.player, {});
        std::set<uint32_t> status_line, message_line;
        for (int y = 0; y < narrow.height; ++y)
            for (int x = 0; x < narrow.width; ++x) {
                const uint32_t c = narrow.pixels[narrow.row_offsets[y] + x];
                if (c == background) continue;
                if (y < 12) status_line.insert(c);
                else if (y >= narrow.height - 12) message_line.insert(c);
            }
        narrow_message_colours[frame] = message_line;
        narrow_status_colours.insert(status_line.begin(), status_line.end());
        for (uint32_t c : message_line) EXPECT_EQ(status_line.count(c), 0u) << std::hex << c;
        // Playing, its longest form, the moment's text still ends before the right margin.
        preview_bar_state playing;
        playing.frame_rate = 60.0;
        playing.playing = true;
        draw_preview_bar(narrow, p.player, playing);
        for (int y = 0; y < 12; ++y)
            for (int x = narrow.width - label_x; x < narrow.width; ++x)
                EXPECT_EQ(narrow.pixels[narrow.row_offsets[y] + x], background) << x << ", " << y;
    }
    for (int64_t frame : wanted) EXPECT_EQ(narrow_message_colours[frame], status_colours[frame]) << frame;
    // The ending draws its picture over the scrollers: its frames have no figure, as in carnival-render.
    p.player.seek(preview_position{100, 3});
    settle(p.player);
    ASSERT_EQ(p.player.shown(), (preview_position{100, 3}));
    EXPECT_EQ(p.player.shown_legibility(), frame_legibility{});
    // The ending's title, in the moment's colour, ends before the right margin on a bar as narrow as the
    // frame too.
    ASSERT_EQ(narrow_status_colours.size(), 1u);
    imagebuffer narrow(320, preview_bar_height(p.player));
    draw_preview_bar(narrow, p.player, {});
    int title_pixels = 0;
    for (int y = 12; y < narrow.height; ++y)
        for (int x = 0; x < narrow.width; ++x) {
            if (narrow.pixels[narrow.row_offsets[y] + x] != *narrow_status_colours.begin()) continue;
            ++title_pixels;
            EXPECT_LT(x, narrow.width - label_x) << y;
        }
    EXPECT_GT(title_pixels, 0);

    EXPECT_EQ(status_colours[100].size(), 1u);
    EXPECT_EQ(status_colours[225].size(), 1u);
    EXPECT_NE(status_colours[100], status_colours[225]);
    EXPECT_TRUE(status_colours[243].empty());
}
