#include "app/preview_timeline.h"

#include <algorithm>
#include <string_view>

#include "app/intro_schedule.h"

namespace {

constexpr uint32_t scene_colour = 0x3FA7A0, bump_colour = 0xC08040, bar_colour = 0x909090,
                   logo_colour = 0xD8C040, flash_colour = 0xF0F0F0, tile_colour = 0x9C7CD0, word_colour = 0xE0A030;
// The scrollers' colours: those of their boxes' second lines.
constexpr uint32_t scroller_colours[3] = {0x8FB4F0, 0xF09CC0, 0x9CD884};

// "logo_pz.png" -> "pz", "what.png" -> "what".
std::string stem(std::string_view file, std::string_view prefix = {}) {
    if (file.starts_with(prefix)) file.remove_prefix(prefix.size());
    return std::string(file.substr(0, file.find('.')));
}

// Windows named by their number, from 1.
template <class Windows>
timeline_lane numbered(const char* lane, const Windows& windows, uint32_t colour) {
    timeline_lane l{lane, {}};
    for (std::size_t i = 0; i < windows.size(); ++i)
        l.spans.push_back({std::to_string(i + 1), windows[i].start, windows[i].end, colour});
    return l;
}

void sort_by_start(timeline_lane& lane) {
    std::stable_sort(lane.spans.begin(), lane.spans.end(),
                     [](const timeline_span& a, const timeline_span& b) { return a.start < b.start; });
}

}  // namespace

std::vector<timeline_lane> loop_timeline() {
    std::vector<timeline_lane> lanes;
    lanes.push_back({"scene", {{"scene", 0.0, 1.0, scene_colour}}});
    lanes.push_back({"bump", {{"bump", 0.0, 1.0, bump_colour}}});
    lanes.push_back({"bars", {{"bars", 0.0, 1.0, bar_colour}}});
    timeline_lane scrollers{"scroll", {}};
    for (std::size_t i = 0; i < scroller_windows.size(); ++i)
        scrollers.spans.push_back({"scroller " + std::to_string(i + 1), scroller_windows[i].start,
                                   scroller_windows[i].end, scroller_colours[i % 3]});
    lanes.push_back(scrollers);
    timeline_lane logos{"logos", {}};
    for (const placed_picture& p : logo_places) logos.spans.push_back({stem(p.file, "logo_"), p.start, p.end, logo_colour});
    lanes.push_back(logos);
    lanes.push_back(numbered("flash", loop_flash_windows, flash_colour));
    for (timeline_lane& lane : lanes) sort_by_start(lane);
    return lanes;
}

std::vector<timeline_lane> ending_timeline() {
    std::vector<timeline_lane> lanes;
    lanes.push_back(numbered("tiles", tile_places, tile_colour));
    timeline_lane words{"words", {}};
    for (const word_place& w : word_places) words.spans.push_back({stem(w.file), w.start, w.end, word_colour});
    lanes.push_back(words);
    lanes.push_back(numbered("flash", end_flash_windows, flash_colour));
    for (timeline_lane& lane : lanes) sort_by_start(lane);
    return lanes;
}
