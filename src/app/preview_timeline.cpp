#include "app/preview_timeline.h"

#include <algorithm>
#include <string_view>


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
        l.spans.push_back({std::to_string(i + 1), windows[i].window.start, windows[i].window.end, colour});
    return l;
}

void sort_by_start(timeline_lane& lane) {
    std::stable_sort(lane.spans.begin(), lane.spans.end(),
                     [](const timeline_span& a, const timeline_span& b) { return a.start < b.start; });
}

constexpr const char* effect_names[layer_effect_count] = {"blur2D",   "zblur",    "Rainbow2D", "Rubbing2D", "Mosaic2D",
                                                          "Sniper2D", "tomato2D", "noise2D",   "clouds2D",  "plasma2D",
                                                          "fade2D",   "flash2D",  "picture2D"};

}  // namespace

std::vector<timeline_lane> loop_timeline(const show_programme& p) {
    std::vector<timeline_lane> lanes;
    lanes.push_back({"scene", {{"scene", 0.0, 1.0, scene_colour}}});
    timeline_lane effects{"bump", {}};
    if (p.bump) effects.spans.push_back({"bump", 0.0, 1.0, bump_colour});
    for (const show_layer& l : p.layers)
        effects.spans.push_back({effect_names[int(l.effect)], l.window.start, l.window.end, bump_colour});
    lanes.push_back(effects);
    lanes.push_back({"bars", {{"bars", 0.0, 1.0, bar_colour}}});
    timeline_lane scrollers{"scroll", {}};
    for (std::size_t i = 0; i < p.scrollers.size(); ++i)
        scrollers.spans.push_back({"scroller " + std::to_string(i + 1), p.scrollers[i].window.start,
                                   p.scrollers[i].window.end, scroller_colours[i % 3]});
    lanes.push_back(scrollers);
    timeline_lane logos{"logos", {}};
    for (const show_arrival& a : p.logos)
        logos.spans.push_back({stem(a.picture.name, "logo_"), a.window.start, a.window.end, logo_colour});
    lanes.push_back(logos);
    lanes.push_back(numbered("flash", p.flashes, flash_colour));
    for (timeline_lane& lane : lanes) sort_by_start(lane);
    return lanes;
}

std::vector<timeline_lane> ending_timeline(const show_programme& p) {
    std::vector<timeline_lane> lanes;
    lanes.push_back(numbered("tiles", p.ending.tiles, tile_colour));
    timeline_lane words{"words", {}};
    for (const show_word& w : p.ending.words)
        words.spans.push_back({stem(w.picture.name), w.window.start, w.window.end, word_colour});
    lanes.push_back(words);
    lanes.push_back(numbered("flash", p.ending.flashes, flash_colour));
    for (timeline_lane& lane : lanes) sort_by_start(lane);
    return lanes;
}
