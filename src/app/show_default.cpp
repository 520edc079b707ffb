/*
 * Builds the built-in show_programme from compiled-in tables: one boxed scroller and one panel
 * layer per scroller window, then the logos and loop flashes, and the ending's tiles, tile order,
 * words and flashes. Index i of scroller_windows is paired with scroller_texts[i] and
 * scroller_panels[i]. Every compiled scroller gets the same rise and a box.
 */
#include "app/show_default.h"

#include <string_view>

#include "app/intro_lines.h"
#include "app/intro_schedule.h"

namespace {

show_arrival arrival(const placed_picture& p) {
    show_arrival a;
    a.picture.name = p.file;
    a.x = p.x;
    a.y = p.y;
    a.split = p.split;
    // The table stores reverse as a number; any nonzero value means reversed.
    a.reverse = p.reverse != 0;
    a.window = {p.start, p.end};
    return a;
}

// The compiled-in lines are whole box rows: the top border, framed rows, the bottom border, empty lines.
show_scroller scroller(const scroller_window& w, const scroller_text& text) {
    show_scroller s;
    s.window = {w.start, w.end};
    s.alignment = w.alignment;
    s.rise = 0.05f;
    s.box = true;
    s.top_colour = text.front().colour;
    s.blank_lines = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const std::string_view line = text[i].text;
        if (line.empty()) {
            ++s.blank_lines;
        } else if (line.find('y') == 1) {
            s.bottom_colour = text[i].colour;
        } else {
            std::string_view inside = line.substr(1, line.size() - 2);
            while (!inside.empty() && inside.back() == ' ') inside.remove_suffix(1);
            s.rows.push_back({std::string(inside), text[i].colour});
        }
    }
    return s;
}

show_layer panel(const scroller_window& w, const panel_place& place) {
    show_layer l;
    l.effect = layer_effect::picture2D;
    l.window = {w.start, w.end};
    l.after = layer_step::bump;
    l.picture.name = place.file;
    l.flags = 0x24;  // clipped, half
    // A single key at time 0, at the table's position with both scales 1, keeps the panel still
    // for its whole window.
    l.keys = {{0.0f, float(place.x), float(place.y), 1.0f, 1.0f}};
    return l;
}

}  // namespace

show_programme default_programme() {
    show_programme p;
    for (std::size_t i = 0; i < scroller_windows.size(); ++i)
        p.scrollers.push_back(scroller(scroller_windows[i], scroller_texts[i]));
    for (std::size_t i = 0; i < scroller_windows.size(); ++i) p.layers.push_back(panel(scroller_windows[i], scroller_panels[i]));
    for (const placed_picture& logo : logo_places) p.logos.push_back(arrival(logo));
    for (const time_window& w : loop_flash_windows) p.flashes.push_back({{w.start, w.end}});
    for (const placed_picture& tile : tile_places) p.ending.tiles.push_back(arrival(tile));
    p.ending.tile_order.assign(ending_tile_order.begin(), ending_tile_order.end());
    // A word's picture gets an empty source position.
    for (const word_place& w : word_places) p.ending.words.push_back({{w.file, {}}, w.x, w.y, {w.start, w.end}});
    for (const time_window& w : end_flash_windows) p.ending.flashes.push_back({{w.start, w.end}});
    return p;
}
