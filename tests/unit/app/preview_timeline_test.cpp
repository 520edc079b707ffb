// The previewer's timetable: a lane for every layer of the show, each with its own label and its window.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/preview_timeline.h"
#include "app/show_default.h"
#include "app/show_file.h"

namespace {

// A show file with two scrollers, two logos, two flashes, no bump layer and eight effects of the library
// after every step of the frame, two of them plasmas and two picture2D.
constexpr const char* many_layers = R"(
[bump]
enabled = false

[[scroller]]
window = [0.0, 0.4]
rows = [["  ", 0xFFFFFF], ["  FIRST ONE ", 0xFFFFFF]]

[[scroller]]
window = [0.5, 0.9]
rows = [["SECOND", 0xFFFFFF]]

[[logo]]
picture = "logo_pz.png"
window = [0.1, 0.3]

[[logo]]
picture = "logo_qx.png"
window = [0.6, 0.8]

[[flash]]
window = [0.39, 0.4]

[[flash]]
window = [0.89, 0.9]

[[layer]]
effect = "plasma2D"
window = [0.0, 0.45]
after = "scene"

[[layer]]
effect = "noise2D"
window = [0.05, 0.15]
after = "scene"

[[layer]]
effect = "plasma2D"
window = [0.5, 0.95]
after = "bump"

[[layer]]
effect = "picture2D"
window = [0.0, 0.4]
after = "bump"
picture = "panel1.png"

[[layer]]
effect = "picture2D"
window = [0.5, 0.9]
after = "scrollers"
picture = "panel2.png"

[[layer]]
effect = "Mosaic2D"
window = [0.25, 0.3]
after = "logos"

[[layer]]
effect = "Rainbow2D"
window = [0.7, 0.75]
after = "flashes"

[[layer]]
effect = "blur2D"
window = [0.2, 0.22]
after = "scrollers"
)";

// Pictures named longer than a label: two alike in their first twelve characters, one unlike.
constexpr const char* long_names = R"(
[[scroller]]
window = [0.0, 0.5]
rows = [["HELLO", 0xFFFFFF]]

[[layer]]
effect = "picture2D"
window = [0.0, 0.2]
picture = "background_left_a.png"

[[layer]]
effect = "picture2D"
window = [0.3, 0.5]
picture = "background_left_b.png"

[[layer]]
effect = "picture2D"
window = [0.6, 0.8]
picture = "stars_over_the_harbour.png"
)";

show_programme read(const char* text) {
    show_programme p;
    const std::vector<show_problem> problems = read_show_file(text, p);
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : describe(problems[0], "show.toml"));
    return p;
}

// Every window of the loop's layers, as (start, end), the scene and bars whole.
std::multiset<std::pair<double, double>> loop_windows(const show_programme& p) {
    std::multiset<std::pair<double, double>> w{{0.0, 1.0}, {0.0, 1.0}};
    if (p.bump) w.insert({0.0, 1.0});
    for (const show_scroller& s : p.scrollers) w.insert({s.window.start, s.window.end});
    for (const show_arrival& a : p.logos) w.insert({a.window.start, a.window.end});
    for (const show_flash& f : p.flashes) w.insert({f.window.start, f.window.end});
    for (const show_layer& l : p.layers) w.insert({l.window.start, l.window.end});
    return w;
}

std::vector<std::string> labels(const std::vector<timeline_lane>& lanes) {
    std::vector<std::string> out;
    for (const timeline_lane& l : lanes) out.push_back(l.name);
    return out;
}

std::size_t lane_of(const std::vector<timeline_lane>& lanes, const std::string& label) {
    const auto it = std::find_if(lanes.begin(), lanes.end(), [&](const timeline_lane& l) { return l.name == label; });
    EXPECT_NE(it, lanes.end()) << label;
    return std::size_t(it - lanes.begin());
}

}  // namespace

// Each layer of the show has a lane of its own with its window, and no two lanes share a label.
TEST(PreviewTimeline, OneLanePerLayerEachWithItsWindow) {
    for (const show_programme& p : {default_programme(), read(many_layers), read(long_names)}) {
        const std::vector<timeline_lane> lanes = loop_timeline(p);
        const std::size_t layers = 2 + (p.bump ? 1 : 0) + p.scrollers.size() + p.logos.size() + p.flashes.size() +
                                   p.layers.size();
        ASSERT_EQ(lanes.size(), layers);
        std::multiset<std::pair<double, double>> windows;
        for (const timeline_lane& l : lanes) {
            ASSERT_EQ(l.spans.size(), 1u) << l.name;
            windows.insert({l.spans[0].start, l.spans[0].end});
            EXPECT_FALSE(l.name.empty());
            EXPECT_LE(l.name.size(), timeline_label_characters) << l.name;
        }
        EXPECT_EQ(windows, loop_windows(p));
        const std::vector<std::string> names = labels(lanes);
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    }
}

// The default show: its three panels behind the scrollers are lanes of their own, named by their
// pictures, and the bump layer keeps its lane alone.
TEST(PreviewTimeline, DefaultShowsPanelsHaveLanesOfTheirOwn) {
    const show_programme p = default_programme();
    const std::vector<timeline_lane> lanes = loop_timeline(p);
    ASSERT_EQ(p.layers.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const timeline_lane& panel = lanes[lane_of(lanes, "panel" + std::to_string(i + 1))];
        EXPECT_EQ(panel.spans[0].start, p.layers[i].window.start);
        EXPECT_EQ(panel.spans[0].end, p.layers[i].window.end);
        EXPECT_EQ(panel.spans[0].name, "picture2D");
        const timeline_lane& scroller = lanes[lane_of(lanes, "scroll " + std::to_string(i + 1))];
        EXPECT_EQ(scroller.spans[0].start, p.scrollers[i].window.start);
        const timeline_lane& logo = lanes[lane_of(lanes, "logo " + std::to_string(i + 1))];
        EXPECT_EQ(logo.spans[0].start, p.logos[i].window.start);
        const timeline_lane& flash = lanes[lane_of(lanes, "flash " + std::to_string(i + 1))];
        EXPECT_EQ(flash.spans[0].end, p.flashes[i].window.end);
    }
    EXPECT_EQ(lanes[lane_of(lanes, "bump")].spans.size(), 1u);
    EXPECT_EQ(lanes[lane_of(lanes, "scene")].spans[0].name, p.scene);
}

// Lanes stand in the order the frame is drawn; a library effect stands after the step it follows, a
// kind the show has once keeps its plain label, and kinds it has more than once are numbered.
TEST(PreviewTimeline, LanesFollowTheDrawingOrderWithNumberedLabels) {
    const std::vector<timeline_lane> lanes = loop_timeline(read(many_layers));
    EXPECT_EQ(labels(lanes), (std::vector<std::string>{"scene", "plasma2D 1", "noise2D", "plasma2D 2", "panel1",
                                                      "scroll 1", "scroll 2", "panel2", "blur2D", "logo 1", "logo 2",
                                                      "Mosaic2D", "flash 1", "flash 2", "Rainbow2D", "bars"}));
    // A scroller's window is named by its first row with a letter, as written.
    EXPECT_EQ(lanes[lane_of(lanes, "scroll 1")].spans[0].name, "FIRST ONE");
    EXPECT_EQ(lanes[lane_of(lanes, "scroll 2")].spans[0].name, "SECOND");
    EXPECT_EQ(lanes[lane_of(lanes, "logo 2")].spans[0].name, "qx");

    // Long names are cut to fit, and numbered where what is left is alike.
    EXPECT_EQ(labels(loop_timeline(read(long_names))),
              (std::vector<std::string>{"scene", "bump", "background 1", "background 2", "stars_over_t", "scroll", "bars"}));
}
