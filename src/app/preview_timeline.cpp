#include "app/preview_timeline.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace {

constexpr uint32_t scene_colour = 0x3FA7A0, bump_colour = 0xC08040, bar_colour = 0x909090, layer_colour = 0xB07AD0,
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

// A scroller's span is named by its first row with a letter on it, as the maker wrote it.
std::string scroller_name(const show_scroller& s, std::size_t index) {
    for (const show_row& row : s.rows) {
        const std::size_t first = row.text.find_first_not_of(' ');
        if (first != std::string::npos) return row.text.substr(first, row.text.find_last_not_of(' ') + 1 - first);
    }
    return "scroller " + std::to_string(index + 1);
}

// The library's layers that draw after a step of the loop, each on a lane of its own: a picture2D is
// known by its picture, any other by its effect.
void add_layers_after(std::vector<timeline_lane>& lanes, const show_programme& p, layer_step step) {
    for (const show_layer& l : p.layers) {
        if (l.after != step) continue;
        const char* effect = effect_names[int(l.effect)];
        const std::string label = l.effect == layer_effect::picture2D ? stem(l.picture.name) : effect;
        lanes.push_back({label, {{effect, l.window.start, l.window.end, layer_colour}}});
    }
}

// Labels are cut to fit; those that more than one lane carries then get the lane's number among them
// ("logo 1", "logo 2"), cut shorter for it where they must.
void number_shared_labels(std::vector<timeline_lane>& lanes) {
    std::map<std::string, int> count, seen;
    for (timeline_lane& l : lanes) {
        if (l.name.size() > timeline_label_characters) l.name.resize(timeline_label_characters);
        ++count[l.name];
    }
    for (timeline_lane& l : lanes) {
        if (count[l.name] < 2) continue;
        const std::string number = std::to_string(++seen[l.name]);
        l.name.resize(std::min(l.name.size(), timeline_label_characters - 1 - number.size()));
        l.name += ' ';
        l.name += number;
    }
}

}  // namespace

std::vector<timeline_lane> loop_timeline(const show_programme& p) {
    std::vector<timeline_lane> lanes;
    lanes.push_back({"scene", {{p.scene, 0.0, 1.0, scene_colour}}});
    add_layers_after(lanes, p, layer_step::scene);
    if (p.bump) lanes.push_back({"bump", {{stem(p.light_map.name), 0.0, 1.0, bump_colour}}});
    add_layers_after(lanes, p, layer_step::bump);
    for (std::size_t i = 0; i < p.scrollers.size(); ++i)
        lanes.push_back({"scroll", {{scroller_name(p.scrollers[i], i), p.scrollers[i].window.start,
                                     p.scrollers[i].window.end, scroller_colours[i % 3]}}});
    add_layers_after(lanes, p, layer_step::scrollers);
    for (const show_arrival& a : p.logos)
        lanes.push_back({"logo", {{stem(a.picture.name, "logo_"), a.window.start, a.window.end, logo_colour}}});
    add_layers_after(lanes, p, layer_step::logos);
    for (const show_flash& f : p.flashes)
        lanes.push_back({"flash", {{"flash", f.window.start, f.window.end, flash_colour}}});
    add_layers_after(lanes, p, layer_step::flashes);
    // The bars frame the finished picture.
    lanes.push_back({"bars", {{"bars", 0.0, 1.0, bar_colour}}});
    number_shared_labels(lanes);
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
