/*
 * Turns a programme into show-file text, one setting per line, each padded to a column and
 * followed by a comment. write_show_file walks the programme in a fixed order: loop, scene, bump
 * and bars, then each scroller, logo, flash and layer as an array of tables, and last the ending
 * with its tiles, words and flashes. Small helpers in the anonymous namespace format numbers,
 * colours, quoted strings and windows. Numbers get as few decimals as still read back to the same
 * value.
 */
#include "app/show_file_writer.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// Indexed by int(layer_effect), so each name must sit at its enum value's place; a new effect
// needs its name added here at the same position.
constexpr const char* effect_names[layer_effect_count] = {"blur2D",   "zblur",    "Rainbow2D", "Rubbing2D", "Mosaic2D",
                                                          "Sniper2D", "tomato2D", "noise2D",   "clouds2D",  "plasma2D",
                                                          "fade2D",   "flash2D",  "picture2D"};
// Indexed by int(layer_step), in that enum's order.
constexpr const char* step_names[] = {"scene", "bump", "scrollers", "logos", "flashes"};
// Indexed by alignment - 4: alignments 4, 5 and 6 give left, centre and right.
constexpr const char* align_names[] = {"left", "centre", "right"};

// The shortest decimal text that reads back as the same value, without an exponent for the sizes a show
// file holds.
template <class T>
std::string number(T v) {
    // Tries 1 to 40 decimals in fixed notation and keeps the first text that strtod reads back,
    // cast to T, as v. For 0.05f, one decimal gives "0.1", which is not 0.05f, and two give
    // "0.05", which is. Starting at one decimal keeps a point in whole values (6 gives "6.0"), so
    // the text is always a TOML float.
    char text[64];
    for (int decimals = 1; decimals <= 40; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, double(v));
        if (static_cast<T>(std::strtod(text, nullptr)) == v) return text;
    }
    // Reached when no fixed form up to 40 decimals reads back, as for tiny values or text too long
    // for the buffer; %.17g has digits enough for any double and may use an exponent.
    std::snprintf(text, sizeof text, "%.17g", double(v));
    return text;
}

std::string colour(uint32_t c) {
    char text[16];
    // Zero-padded to at least six hex digits: blue is written 0x0000FF.
    std::snprintf(text, sizeof text, "0x%06X", c);
    return text;
}

// A TOML basic string.
std::string toml_string(std::string_view s) {
    std::string out = "\"";
    for (char ch : s) {
        // Only the quote and the backslash are escaped: say "hi" becomes "say \"hi\"".
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
    }
    return out + "\"";
}

std::string window(const show_window& w) {
    std::string out = "[";
    out += number(w.start);
    out += ", ";
    out += number(w.end);
    out += "]";
    return out;
}

void line(std::string& out, std::string_view setting, std::string_view comment) {
    std::string s(setting);
    // Padding to 40 columns lines the comments up; a longer setting is kept whole and pushes its
    // comment right.
    if (s.size() < 40) s.resize(40, ' ');
    out += s + " # " + std::string(comment) + "\n";
}

// The settings shared by logos and ending tiles; clock is the comment of the window, naming the
// clock it is a share of.
void arrival(std::string& out, const show_arrival& a, const char* clock) {
    line(out, "picture = " + toml_string(a.picture.name), "PNG, JPEG or PCX in the data folder");
    line(out, "centre = [" + std::to_string(a.x) + ", " + std::to_string(a.y) + "]", "where its centre lands, in frame pixels");
    line(out, "split = " + number(a.split), "share of the window the spinning outline takes (0 to 1)");
    line(out, std::string("reverse = ") + (a.reverse ? "true" : "false"), "true: the outline turns the other way");
    line(out, "window = " + window(a.window), clock);
}

}  // namespace

// Every setting is written, defaults included. Each list element becomes its own [[table]], so an
// empty list writes nothing.
std::string write_show_file(const show_programme& p) {
    std::string out;
    out += "# The show: what is drawn when. Windows are [start, end] in shares of their clock: 0 is the\n"
           "# start of the loop (or of the ending), 1 its end; seconds = share x the clock's length.\n"
           "# Positions are pixels of the 320x240 frame; colours 0xRRGGBB or \"#RRGGBB\".\n"
           "# Pictures, the scene and the module are files in this folder.\n\n";
    out += "[loop]\n";
    line(out, "seconds = " + number(p.loop_seconds), "the loop's length; the module should last as long");
    line(out, "module = " + toml_string(p.module), "the music, a tracker module");
    out += "\n[scene]\n";
    line(out, "base = " + toml_string(p.scene), "the scene's files: BASE.Q3D with its .QXM, .QXL... scripts");
    line(out, "repeats = " + std::to_string(p.scene_repeats), "its animation plays this many times a loop");
    out += "\n[bump]\n";
    line(out, std::string("enabled = ") + (p.bump ? "true" : "false"), "emboss the scene and light it");
    line(out, "light_map = " + toml_string(p.light_map.name), "the light, 320 wide, at most 240 high");
    out += "\n[bars]\n";
    line(out, "top = " + toml_string(p.top_bar.name), "letterbox bar above the band, 320 wide");
    line(out, "bottom = " + toml_string(p.bottom_bar.name), "letterbox bar below it, 320 wide");
    for (const show_scroller& s : p.scrollers) {
        out += "\n# Framed text rising from the foot of the band between the bars.\n[[scroller]]\n";
        line(out, "window = " + window(s.window), "of the loop");
        // The default alignment 6 is written as "right".
        line(out, "align = " + toml_string(align_names[s.alignment - 4]), "left, centre or right");
        line(out, "rise = " + number(s.rise), "share of the window the text takes to rise");
        line(out, std::string("box = ") + (s.box ? "true" : "false"), "frame the rows in a box (rows of at most 19 characters)");
        line(out, "top_colour = " + colour(s.top_colour), "the box's top border");
        line(out, "bottom_colour = " + colour(s.bottom_colour), "the box's bottom border");
        line(out, "blank_lines = " + std::to_string(s.blank_lines), "empty lines under the text: it rests this high");
        out += "# [\"TEXT\", colour]: capitals, digits, punctuation, a-z (the font's small letters), [ \\ ] _\n";
        out += "rows = [\n";
        for (const show_row& r : s.rows) out += "  [" + toml_string(r.text) + ", " + colour(r.colour) + "],\n";
        out += "]\n";
    }
    for (const show_arrival& a : p.logos) {
        out += "\n# A picture spinning in as an outline, then shown.\n[[logo]]\n";
        arrival(out, a, "of the loop");
    }
    for (const show_flash& f : p.flashes) {
        out += "\n# The band flashes white and fades.\n[[flash]]\n";
        line(out, "window = " + window(f.window), "of the loop");
    }
    for (const show_layer& l : p.layers) {
        out += "\n# An effect of the library as a layer.\n[[layer]]\n";
        line(out, "effect = " + toml_string(effect_names[int(l.effect)]), "which effect");
        line(out, "window = " + window(l.window), "of the loop");
        line(out, "after = " + toml_string(step_names[int(l.after)]), "drawn after: scene, bump, scrollers, logos or flashes");
        // Only the effect's own settings follow: blur2D's centre and strength, plasma2D's
        // feedback, picture2D's picture, blend and keys; other effects have only effect, window
        // and after.
        if (l.effect == layer_effect::blur2D) {
            line(out, "centre = [" + number(l.centre_x) + ", " + number(l.centre_y) + "]", "where the streaks run to");
            line(out, "strength = " + number(l.strength), "share of the way each pixel mixes toward it (0 to 1)");
        }
        if (l.effect == layer_effect::plasma2D)
            line(out,
                 "feedback = [" + std::to_string(l.feedback[0]) + ", " + std::to_string(l.feedback[1]) + ", " +
                     std::to_string(l.feedback[2]) + "]",
                 "trail of blue, green, red: 0 none, 1 to 31 longer");
        if (l.effect == layer_effect::picture2D) {
            line(out, "picture = " + toml_string(l.picture.name), "PNG, JPEG or PCX in the data folder");
            // The blend comes from two bits of flags: 0x10 gives add, otherwise 0x20 gives half,
            // otherwise copy; the default 0x46 has neither bit, so it writes copy.
            const char* blend = (l.flags & 0x10) ? "add" : (l.flags & 0x20) ? "half" : "copy";
            line(out, "blend = " + toml_string(blend), "copy, half (50 % mix) or add");
            std::string keys = "keys = [";
            for (std::size_t i = 0; i < l.keys.size(); ++i) {
                const show_key& k = l.keys[i];
                // Two keys give [[0.0, 0.0, 0.0, 1.0, 1.0], [1.0, 10.0, 20.0, 1.0, 1.0]]; a comma
                // precedes every key after the first.
                keys += (i ? ", [" : "[") + number(k.time) + ", " + number(k.x) + ", " + number(k.y);
                // Scales appear only when there are at least two keys; a lone key is written as
                // time, x and y.
                if (l.keys.size() >= 2) keys += ", " + number(k.width_scale) + ", " + number(k.height_scale);
                keys += "]";
            }
            line(out, keys + "]", "[time, x, y(, width scale, height scale)]");
        }
    }
    const show_ending& e = p.ending;
    out += "\n# After Esc: the end picture's tiles arrive over the loop, words flash in, the music fades.\n[ending]\n";
    line(out, "seconds = " + number(e.seconds), "the ending's length");
    std::string order = "order = [";
    for (std::size_t i = 0; i < e.tile_order.size(); ++i)
        order += (i ? ", " : "") + std::to_string(e.tile_order[i] + 1);
    line(out, order + "]", "the tiles by number, in the order they are drawn");
    for (std::size_t i = 0; i < e.tiles.size(); ++i) {
        // The number in the comment is the one order uses for this tile.
        out += "\n[[ending.tile]]                           # tile " + std::to_string(i + 1) + "\n";
        arrival(out, e.tiles[i], "of the ending");
    }
    for (const show_word& w : e.words) {
        out += "\n# A word added onto the frame.\n[[ending.word]]\n";
        line(out, "picture = " + toml_string(w.picture.name), "PNG, JPEG or PCX in the data folder");
        line(out, "at = [" + std::to_string(w.x) + ", " + std::to_string(w.y) + "]", "its top-left corner in the frame");
        line(out, "window = " + window(w.window), "of the ending");
    }
    for (const show_flash& f : e.flashes) {
        out += "\n[[ending.flash]]\n";
        line(out, "window = " + window(f.window), "of the ending: the whole frame flashes");
    }
    return out;
}
