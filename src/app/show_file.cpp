/*
 * Reads a show file written in TOML into a show_programme and returns every problem found, each
 * with a line and column, instead of stopping at the first. read_show_file runs unsafe_byte over
 * the raw text, then hands it to toml++. Only a successful parse goes on to reader, which walks
 * the tables and checks each key's type and range. A value that is missing or refused leaves the
 * programme's field as it was, so reading carries on and one run can report many mistakes.
 * describe turns a problem into a "file:line:column: what" message.
 */
#include "app/show_file.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <span>

// Failures come back as values: the reader collects them with the rest of the file's problems.
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

#include "app/nearest_word.h"
#include "fx2d/font_code.h"

namespace {

using keys = std::span<const std::string_view>;

// The key lists feed known_keys and nearest_word. In the name lists, a name's position is the
// value choice stores.
constexpr std::string_view top_keys[] = {"loop", "scene", "bump", "bars", "scroller", "logo", "flash", "layer", "ending"};
constexpr std::string_view loop_keys[] = {"seconds", "module"};
constexpr std::string_view scene_keys[] = {"base", "repeats"};
constexpr std::string_view bump_keys[] = {"enabled", "light_map"};
constexpr std::string_view bars_keys[] = {"top", "bottom"};
constexpr std::string_view scroller_keys[] = {"window", "align", "rise", "box", "top_colour", "bottom_colour", "rows", "blank_lines"};
constexpr std::string_view arrival_keys[] = {"picture", "centre", "split", "reverse", "window"};
constexpr std::string_view flash_keys[] = {"window"};
constexpr std::string_view word_keys[] = {"picture", "at", "window"};
constexpr std::string_view ending_keys[] = {"seconds", "order", "tile", "word", "flash"};
constexpr std::string_view layer_keys[] = {"effect", "window", "after", "centre", "strength", "feedback", "picture", "blend", "keys"};
constexpr std::string_view effect_names[] = {"blur2D",  "zblur",   "Rainbow2D", "Rubbing2D", "Mosaic2D", "Sniper2D", "tomato2D",
                               "noise2D", "clouds2D", "plasma2D", "fade2D",    "flash2D",  "picture2D"};
constexpr std::string_view step_names[] = {"scene", "bump", "scrollers", "logos", "flashes"};
constexpr std::string_view blend_names[] = {"copy", "half", "add"};
constexpr std::string_view align_names[] = {"left", "centre", "right"};

// Only the start of the region is kept, so a problem points where the offending node begins.
show_source where(const toml::source_region& region) {
    return {static_cast<int32_t>(region.begin.line), static_cast<int32_t>(region.begin.column)};
}

// No control characters: a name is written back into the file and shown in messages.
bool printable(std::string_view s) {
    for (char ch : s)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) return false;
    return true;
}

std::string in_quotes(std::string_view s) {
    std::string out(1, '\'');
    out.append(s);
    out += '\'';
    return out;
}

// %g keeps messages short: 0.001 prints as "0.001" and 3600.0 as "3600".
std::string number_text(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Checks one parsed document and appends every problem to the caller's vector, which must outlive
// the reader. Each reading method looks up one key, reports a wrong type or range, and writes its
// output only when the value is good, so defaults or earlier values survive bad input.
class reader {
public:
    explicit reader(std::vector<show_problem>& problems) : problems_(problems) {}

    void problem(show_source at, std::string what) { problems_.push_back({at, std::move(what)}); }
    void problem(const toml::node& at, std::string what) { problem(where(at.source()), std::move(what)); }

    // Every key of the table must be one of `known`.
    void known_keys(const toml::table& table, keys known, std::string_view context) {
        // Each key is compared against the whole list. An unknown key is reported together with
        // the nearest known one, and its value is never read.
        for (auto&& [key, value] : table) {
            bool found = false;
            for (std::string_view k : known) found = found || k == key.str();
            if (!found)
                problem(where(key.source()), "unknown key " + in_quotes(key.str()) + " in " + std::string(context) +
                                                 " (the nearest known key is " +
                                                 in_quotes(nearest_word(key.str(), known)) + ")");
        }
    }

    const toml::table* table_at(const toml::table& parent, std::string_view key, std::string_view context) {
        const toml::node* node = parent.get(key);
        // A missing table is not a problem: nothing is read and the fields keep their values.
        if (!node) return nullptr;
        if (const toml::table* t = node->as_table()) return t;
        problem(*node, std::string(context) + " must be a table");
        return nullptr;
    }

    // The tables of an array of tables ([[name]]).
    std::vector<const toml::table*> tables_at(const toml::table& parent, std::string_view key) {
        std::vector<const toml::table*> tables;
        const toml::node* node = parent.get(key);
        if (!node) return tables;
        const toml::array* array = node->as_array();
        if (!array) {
            problem(*node, in_quotes(key) + " must be written as [[" + std::string(key) + "]] tables");
            return tables;
        }
        // Entries that are not tables are reported and skipped, so the result can be shorter than
        // the array.
        for (const toml::node& item : *array) {
            if (const toml::table* t = item.as_table()) tables.push_back(t);
            else problem(item, "every " + in_quotes(key) + " must be a table");
        }
        return tables;
    }

    std::optional<double> number(const toml::node& node, std::string_view name) {
        // Types are tested exactly: an integer node fails the double test and is widened here,
        // while a string such as "3" is refused.
        if (const auto v = node.value_exact<double>()) return *v;
        if (const auto v = node.value_exact<int64_t>()) return static_cast<double>(*v);
        problem(node, in_quotes(name) + " must be a number");
        return std::nullopt;
    }

    // A number within [low, high] into out; out keeps its value when the key is missing or wrong.
    template <class T>
    void number_in(const toml::table& t, std::string_view key, double low, double high, T& out) {
        const toml::node* node = t.get(key);
        if (!node) return;
        const std::optional<double> v = number(*node, key);
        if (!v) return;
        // The negated test refuses NaN, which fails every comparison, as well. Example: rise =
        // 0.0005 against 0.001 to 1 gives "'rise' is 0.0005, outside 0.001 to 1".
        if (!(*v >= low && *v <= high)) {
            problem(*node, in_quotes(key) + " is " + number_text(*v) + ", outside " + number_text(low) + " to " +
                               number_text(high));
            return;
        }
        out = static_cast<T>(*v);
    }

    template <class T>
    void whole_number_in(const toml::table& t, std::string_view key, int64_t low, int64_t high, T& out) {
        const toml::node* node = t.get(key);
        if (!node) return;
        // Only an integer node passes: 2.0 is refused although it is whole.
        const std::optional<int64_t> v = node->value_exact<int64_t>();
        if (!v) {
            problem(*node, in_quotes(key) + " must be a whole number");
            return;
        }
        if (*v < low || *v > high) {
            problem(*node, in_quotes(key) + " is " + std::to_string(*v) + ", outside " + std::to_string(low) + " to " +
                               std::to_string(high));
            return;
        }
        out = static_cast<T>(*v);
    }

    void flag(const toml::table& t, std::string_view key, bool& out) {
        const toml::node* node = t.get(key);
        if (!node) return;
        if (const auto v = node->value_exact<bool>()) out = *v;
        else problem(*node, in_quotes(key) + " must be true or false");
    }

    // A file name in the data folder: no folders, nothing that leaves it.
    void file_name(const toml::table& t, std::string_view key, show_picture_file& out) {
        const toml::node* node = t.get(key);
        if (!node) return;
        const std::optional<std::string> v = node->value_exact<std::string>();
        if (!v) {
            problem(*node, in_quotes(key) + " must be a file name in quotes");
            return;
        }
        // An empty name, a slash or backslash, "." or "..", or a control character is refused, so
        // the name can only be an entry directly in the data folder.
        if (v->empty() || v->find('/') != std::string::npos || v->find('\\') != std::string::npos ||
            *v == "." || *v == ".." || !printable(*v)) {
            problem(*node, in_quotes(key) + " must name a file in the data folder itself, not " + in_quotes(*v));
            return;
        }
        // The name keeps the position of its value in the file.
        out = {*v, where(node->source())};
    }

    void file_name(const toml::table& t, std::string_view key, std::string& out) {
        // Starting f from out means out keeps its value when the key is missing or the other
        // overload refuses the value.
        show_picture_file f{out, {}};
        file_name(t, key, f);
        out = f.name;
    }

    // One of `names` into out as its index.
    template <class T>
    void choice(const toml::table& t, std::string_view key, keys names, T& out) {
        const toml::node* node = t.get(key);
        if (!node) return;
        const std::optional<std::string> v = node->value_exact<std::string>();
        // Matching is exact and case-sensitive, and i counts positions, so "centre" among
        // align_names stores 1.
        int32_t i = 0;
        if (v)
            for (std::string_view n : names) {
                if (n == *v) {
                    out = static_cast<T>(i);
                    return;
                }
                ++i;
            }
        // A value that is not a string gets the list alone; a string that matches nothing also
        // gets the nearest name.
        std::string list;
        for (std::string_view n : names) list += (list.empty() ? "" : ", ") + in_quotes(n);
        problem(*node, in_quotes(key) + " must be one of " + list +
                           (v ? " (the nearest is " + in_quotes(nearest_word(*v, names)) + ")" : ""));
    }

    // A window [start, end] within its clock's [0, 1].
    void window(const toml::table& t, show_window& out, std::string_view clock) {
        // Unlike the other keys, 'window' is required, and its absence is itself a problem.
        const toml::node* node = t.get("window");
        if (!node) {
            problem(where(t.source()), "a 'window' is missing: [start, end], from 0 to 1 of the " + std::string(clock));
            return;
        }
        const toml::array* a = node->as_array();
        if (!a || a->size() != 2) {
            problem(*node, "'window' must be [start, end], from 0 to 1 of the " + std::string(clock));
            return;
        }
        const std::optional<double> start = number(*a->get(0), "window");
        const std::optional<double> end = number(*a->get(1), "window");
        if (!start || !end) return;
        // NaN fails both tests. Worked examples: [0.2, 0.8] is stored and [0.5, 0.5] is accepted
        // as an empty window. [0.8, 0.2] ends before it starts, and [-0.1, 0.5] is outside the
        // clock.
        if (!(*start >= 0.0 && *end <= 1.0)) {
            problem(*node, "window [" + number_text(*start) + ", " + number_text(*end) + "] is outside the " +
                               std::string(clock) + " (0 to 1)");
            return;
        }
        if (!(*start <= *end)) {
            problem(*node, "window [" + number_text(*start) + ", " + number_text(*end) + "] ends before it starts");
            return;
        }
        out = {*start, *end};
    }

    // [x, y] of whole numbers within the given ranges.
    void point(const toml::table& t, std::string_view key, int32_t x_low, int32_t x_high, int32_t y_low,
               int32_t y_high, int32_t& x, int32_t& y) {
        const toml::node* node = t.get(key);
        if (!node) return;
        const toml::array* a = node->as_array();
        // Both coordinates must be integers in a two-element array, and any other shape gets the
        // same message. The ranges are inclusive at both ends.
        const std::optional<int64_t> px = a && a->size() == 2 ? a->get(0)->value_exact<int64_t>() : std::nullopt;
        const std::optional<int64_t> py = a && a->size() == 2 ? a->get(1)->value_exact<int64_t>() : std::nullopt;
        if (!px || !py) {
            problem(*node, in_quotes(key) + " must be [x, y] in whole pixels");
            return;
        }
        if (*px < x_low || *px > x_high || *py < y_low || *py > y_high) {
            problem(*node, in_quotes(key) + " [" + std::to_string(*px) + ", " + std::to_string(*py) +
                               "] is outside x " + std::to_string(x_low) + " to " + std::to_string(x_high) + ", y " +
                               std::to_string(y_low) + " to " + std::to_string(y_high));
            return;
        }
        x = static_cast<int32_t>(*px);
        y = static_cast<int32_t>(*py);
    }

    // A colour: 0xRRGGBB or "#RRGGBB".
    std::optional<uint32_t> colour(const toml::node& node) {
        if (const auto v = node.value_exact<int64_t>()) {
            if (*v >= 0 && *v <= 0xFFFFFF) return static_cast<uint32_t>(*v);
        } else if (const auto s = node.value_exact<std::string>()) {
            if (s->size() == 7 && (*s)[0] == '#') {
                uint32_t c = 0;
                bool hex = true;
                for (std::size_t i = 1; i < 7; ++i) {
                    const char ch = (*s)[i];
                    // Hex digits of either case count. A bad digit adds 0 and clears hex, so the
                    // loop finishes but the string is refused. Example: "#0A0B0C" builds 0x0A,
                    // then 0x0A0B, then 0x0A0B0C.
                    const int d = ch >= '0' && ch <= '9'   ? ch - '0'
                                  : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                                  : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                           : -1;
                    hex = hex && d >= 0;
                    c = c * 16 + static_cast<uint32_t>(d < 0 ? 0 : d);
                }
                if (hex) return c;
            }
        }
        // Reached for a negative or too large integer, a malformed string, or any other type.
        problem(node, "a colour must be 0xRRGGBB or \"#RRGGBB\"");
        return std::nullopt;
    }

    void colour_at(const toml::table& t, std::string_view key, uint32_t& out) {
        if (const toml::node* node = t.get(key))
            if (const std::optional<uint32_t> c = colour(*node)) out = *c;
    }

    // A row's text: characters of the font, at most `limit` of them.
    bool row_text(const toml::node& node, std::string_view text, std::size_t limit) {
        bool good = true;
        if (text.size() > limit) {
            problem(node, "row " + in_quotes(text) + " has " + std::to_string(text.size()) + " characters, more than " +
                              std::to_string(limit));
            good = false;
        }
        // The length problem and the first character the font lacks are both reported; later bad
        // characters are not. A visible ASCII character is shown quoted, anything else as its byte
        // in hex so blanks and control bytes stay readable.
        for (char ch : text) {
            if (font_code(ch)) continue;
            const auto c = static_cast<unsigned char>(ch);
            char shown[16];
            if (c >= 0x21 && c < 0x7F) std::snprintf(shown, sizeof shown, "'%c'", ch);
            else std::snprintf(shown, sizeof shown, "byte 0x%02X", c);
            problem(node, "row " + in_quotes(text) + " has " + shown + ", a character the font does not have");
            good = false;
            break;
        }
        return good;
    }

    void rows(const toml::table& t, show_scroller& s) {
        const toml::node* node = t.get("rows");
        if (!node) {
            problem(where(t.source()), "a scroller needs 'rows': [[\"TEXT\", 0xRRGGBB], ...]");
            return;
        }
        const toml::array* a = node->as_array();
        if (!a) {
            problem(*node, "'rows' must be a list of [\"TEXT\", 0xRRGGBB] pairs");
            return;
        }
        // The limit depends on s.box, so scroller() must read 'box' before calling rows.
        const std::size_t limit = s.box ? box_row_characters : plain_row_characters;
        // An array replaces the earlier rows outright. A pair whose text or colour is bad is
        // dropped, while the rest are kept.
        s.rows.clear();
        for (const toml::node& item : *a) {
            const toml::array* pair = item.as_array();
            const std::optional<std::string> text =
                pair && pair->size() == 2 ? pair->get(0)->value_exact<std::string>() : std::nullopt;
            if (!text) {
                problem(item, "a row must be [\"TEXT\", 0xRRGGBB]");
                continue;
            }
            const std::optional<uint32_t> c = colour(*pair->get(1));
            if (row_text(*pair->get(0), *text, limit) && c) s.rows.push_back({*text, *c});
        }
    }

    void scroller(const toml::table& t, show_scroller& s) {
        known_keys(t, scroller_keys, "[[scroller]]");
        s.where = where(t.source());
        window(t, s.window, "loop");
        // alignment is stored 4 above the position in align_names: "left" gives 4, "centre" 5 and
        // "right" 6. Subtracting first lets a missing or bad 'align' keep the current value.
        int32_t align = s.alignment - 4;
        choice(t, "align", align_names, align);
        s.alignment = align + 4;
        number_in(t, "rise", 0.001, 1.0, s.rise);
        flag(t, "box", s.box);
        colour_at(t, "top_colour", s.top_colour);
        colour_at(t, "bottom_colour", s.bottom_colour);
        whole_number_in(t, "blank_lines", 0, 100, s.blank_lines);
        rows(t, s);
        // Counts only the accepted rows, plus two border lines with a box. Example: 10 rows, a box
        // and 3 blank lines make 15.
        const int64_t lines = static_cast<int64_t>(s.rows.size()) + (s.box ? 2 : 0) + s.blank_lines;
        if (lines > max_scroller_lines)
            problem(s.where, "a scroller has " + std::to_string(lines) + " lines, more than " +
                                 std::to_string(max_scroller_lines));
        if (lines == 0) problem(s.where, "a scroller has no lines");
    }

    void arrival(const toml::table& t, show_arrival& a, std::string_view context, std::string_view clock) {
        known_keys(t, arrival_keys, context);
        // A missing picture is reported here because file_name says nothing about absent keys.
        if (!t.get("picture")) problem(where(t.source()), std::string(context) + " needs a 'picture'");
        file_name(t, "picture", a.picture);
        point(t, "centre", -1000, 1320, -1000, 1240, a.x, a.y);
        number_in(t, "split", 0.001, 0.999, a.split);
        flag(t, "reverse", a.reverse);
        window(t, a.window, clock);
    }

    void flash(const toml::table& t, show_flash& f, std::string_view context, std::string_view clock) {
        known_keys(t, flash_keys, context);
        window(t, f.window, clock);
    }

    void keys_of(const toml::table& t, show_layer& l) {
        const toml::node* node = t.get("keys");
        if (!node) return;
        const toml::array* a = node->as_array();
        if (!a || a->size() > 10) {
            problem(*node, "'keys' must be a list of at most 10 keys [time, x, y] or [time, x, y, width scale, height scale]");
            return;
        }
        for (const toml::node& item : *a) {
            const toml::array* k = item.as_array();
            if (!k || (k->size() != 3 && k->size() != 5)) {
                problem(item, "a key must be [time, x, y] or [time, x, y, width scale, height scale]");
                continue;
            }
            // Scales default to 1, so [0.5, 10, 20] becomes time 0.5 at (10, 20) with both scales
            // 1. Every element is checked, so each non-number in the key is reported.
            double v[5] = {0, 0, 0, 1, 1};
            bool good = true;
            for (std::size_t i = 0; i < k->size(); ++i) {
                const std::optional<double> n = number(*k->get(i), "keys");
                good = good && n && std::isfinite(*n);
                if (n) v[i] = *n;
            }
            if (!good) continue;
            // The negated tests refuse NaN as well as out-of-range values; isfinite has already
            // refused infinities.
            if (!(v[0] >= 0 && v[0] <= 1) || !(std::fabs(v[1]) <= 4096 && std::fabs(v[2]) <= 4096) ||
                !(v[3] > 0 && v[3] <= 16 && v[4] > 0 && v[4] <= 16)) {
                problem(item, "a key's time must be 0 to 1, its place within 4096 pixels and its scales above 0, at most 16");
                continue;
            }
            // A key earlier than the last one is reported but still appended.
            if (!l.keys.empty() && v[0] < l.keys.back().time) problem(item, "keys must come in time order");
            l.keys.push_back({float(v[0]), float(v[1]), float(v[2]), float(v[3]), float(v[4])});
        }
    }

    void layer(const toml::table& t, show_layer& l) {
        known_keys(t, layer_keys, "[[layer]]");
        if (!t.get("effect")) problem(where(t.source()), "a [[layer]] needs an 'effect'");
        choice(t, "effect", effect_names, l.effect);
        window(t, l.window, "loop");
        choice(t, "after", step_names, l.after);
        // Settings that belong to another effect are named as such.
        const auto only_for = [&](std::string_view key, layer_effect e, std::string_view name) {
            // Uses l.effect as read above. If 'effect' was missing or bad, the layer's default
            // effect decides which settings count as foreign.
            if (const toml::node* n = t.get(key); n && l.effect != e)
                problem(*n, in_quotes(key) + " is a setting of " + std::string(name) + " only");
        };
        only_for("centre", layer_effect::blur2D, "blur2D");
        only_for("strength", layer_effect::blur2D, "blur2D");
        only_for("feedback", layer_effect::plasma2D, "plasma2D");
        only_for("picture", layer_effect::picture2D, "picture2D");
        only_for("blend", layer_effect::picture2D, "picture2D");
        only_for("keys", layer_effect::picture2D, "picture2D");
        if (const toml::node* n = t.get("centre")) {
            const toml::array* a = n->as_array();
            // value<double> rather than value_exact, so integer coordinates are accepted here.
            const std::optional<double> x = a && a->size() == 2 ? a->get(0)->value<double>() : std::nullopt;
            const std::optional<double> y = a && a->size() == 2 ? a->get(1)->value<double>() : std::nullopt;
            if (!x || !y || !(*x >= 0 && *x <= 319) || !(*y >= 0 && *y <= 239))
                problem(*n, "'centre' must be [x, y] inside the frame (x 0 to 319, y 0 to 239)");
            else {
                l.centre_x = float(*x);
                l.centre_y = float(*y);
            }
        }
        number_in(t, "strength", 0.0, 1.0, l.strength);
        if (const toml::node* n = t.get("feedback")) {
            const toml::array* a = n->as_array();
            bool good = a && a->size() == 3;
            // Stops at the first bad entry; entries before it have already been written into
            // l.feedback.
            for (std::size_t i = 0; good && i < 3; ++i) {
                const std::optional<int64_t> v = a->get(i)->value_exact<int64_t>();
                good = v && *v >= 0 && *v <= 31;
                if (good) l.feedback[i] = static_cast<int32_t>(*v);
            }
            if (!good) problem(*n, "'feedback' must be [blue, green, red] shifts, each 0 (no trail) to 31");
        }
        if (l.effect == layer_effect::picture2D) {
            if (!t.get("picture")) problem(where(t.source()), "a picture2D layer needs a 'picture'");
            file_name(t, "picture", l.picture);
            // Without 'blend', index 0 ("copy") is used. Worked example: "add" with three keys
            // gives 0x10 | 0x04 | 0x01 = 0x15; "copy" with no keys gives 0x40 | 0x04 = 0x44.
            int32_t blend = 0;
            choice(t, "blend", blend_names, blend);
            constexpr int32_t blend_flags[3] = {0x40, 0x20, 0x10};
            keys_of(t, l);
            const bool scaled = l.keys.size() >= 2;
            l.flags = blend_flags[blend] | 0x04 | (scaled ? 0x01 : 0);
            // A picture layer always ends with at least one key; with none given it gets a default
            // one.
            if (l.keys.empty()) l.keys.push_back({});
        }
    }

    void ending(const toml::table& t, show_ending& e) {
        known_keys(t, ending_keys, "[ending]");
        number_in(t, "seconds", 1.0, 600.0, e.seconds);
        const std::vector<const toml::table*> tiles = tables_at(t, "tile");
        // Tiles are read before 'order' because the order is checked against the tile count.
        e.tiles.assign(tiles.size(), show_arrival{});
        for (std::size_t i = 0; i < tiles.size(); ++i) arrival(*tiles[i], e.tiles[i], "[[ending.tile]]", "ending");
        e.tile_order.clear();
        if (const toml::node* n = t.get("order")) {
            const toml::array* a = n->as_array();
            std::vector<bool> seen(e.tiles.size(), false);
            bool good = a && a->size() == e.tiles.size();
            // a->size() is only reached while good holds, which already required a to be non-null.
            for (std::size_t i = 0; good && i < a->size(); ++i) {
                const std::optional<int64_t> v = a->get(i)->value_exact<int64_t>();
                // Numbers are one-based in the file and stored zero-based: with three tiles, [2,
                // 3, 1] gives {1, 2, 0}. [1, 1, 3] is refused at the repeat, and [1, 2] for its
                // length.
                good = v && *v >= 1 && *v <= static_cast<int64_t>(e.tiles.size()) && !seen[std::size_t(*v - 1)];
                if (good) {
                    seen[std::size_t(*v - 1)] = true;
                    e.tile_order.push_back(static_cast<int32_t>(*v - 1));
                }
            }
            if (!good) {
                problem(*n, "'order' must name every tile once, by its number from 1 to " +
                                std::to_string(e.tiles.size()));
                e.tile_order.clear();
            }
        }
        // A missing or refused order falls back to file order: 0, 1, 2 and so on.
        if (e.tile_order.empty())
            for (std::size_t i = 0; i < e.tiles.size(); ++i) e.tile_order.push_back(static_cast<int32_t>(i));
        const std::vector<const toml::table*> words = tables_at(t, "word");
        e.words.assign(words.size(), show_word{});
        for (std::size_t i = 0; i < words.size(); ++i) {
            known_keys(*words[i], word_keys, "[[ending.word]]");
            if (!words[i]->get("picture")) problem(where(words[i]->source()), "[[ending.word]] needs a 'picture'");
            file_name(*words[i], "picture", e.words[i].picture);
            point(*words[i], "at", 0, 319, 0, 239, e.words[i].x, e.words[i].y);
            window(*words[i], e.words[i].window, "ending");
        }
        const std::vector<const toml::table*> flashes = tables_at(t, "flash");
        e.flashes.assign(flashes.size(), show_flash{});
        for (std::size_t i = 0; i < flashes.size(); ++i) flash(*flashes[i], e.flashes[i], "[[ending.flash]]", "ending");
    }

    void programme(const toml::table& root, show_programme& p) {
        // Key checks come first, so unknown keys are reported whatever else the file holds.
        known_keys(root, top_keys, "the show file");
        if (const toml::table* t = table_at(root, "loop", "[loop]")) {
            known_keys(*t, loop_keys, "[loop]");
            number_in(*t, "seconds", 1.0, 3600.0, p.loop_seconds);
            file_name(*t, "module", p.module);
        }
        if (const toml::table* t = table_at(root, "scene", "[scene]")) {
            known_keys(*t, scene_keys, "[scene]");
            file_name(*t, "base", p.scene);
            whole_number_in(*t, "repeats", 1, 1000, p.scene_repeats);
        }
        if (const toml::table* t = table_at(root, "bump", "[bump]")) {
            known_keys(*t, bump_keys, "[bump]");
            flag(*t, "enabled", p.bump);
            file_name(*t, "light_map", p.light_map);
        }
        if (const toml::table* t = table_at(root, "bars", "[bars]")) {
            known_keys(*t, bars_keys, "[bars]");
            file_name(*t, "top", p.top_bar);
            file_name(*t, "bottom", p.bottom_bar);
        }
        const std::vector<const toml::table*> scrollers = tables_at(root, "scroller");
        // A wrong count is reported at the start of the file, but the scrollers found are still
        // read.
        if (scrollers.empty() || scrollers.size() > max_scrollers)
            problem(show_source{1, 1}, "a show has 1 to " + std::to_string(max_scrollers) + " [[scroller]] tables, not " +
                                           std::to_string(scrollers.size()));
        // Lists from the file replace the programme's lists entirely; an absent list becomes
        // empty.
        p.scrollers.assign(scrollers.size(), show_scroller{});
        for (std::size_t i = 0; i < scrollers.size(); ++i) scroller(*scrollers[i], p.scrollers[i]);
        const std::vector<const toml::table*> logos = tables_at(root, "logo");
        p.logos.assign(logos.size(), show_arrival{});
        for (std::size_t i = 0; i < logos.size(); ++i) arrival(*logos[i], p.logos[i], "[[logo]]", "loop");
        const std::vector<const toml::table*> flashes = tables_at(root, "flash");
        p.flashes.assign(flashes.size(), show_flash{});
        for (std::size_t i = 0; i < flashes.size(); ++i) flash(*flashes[i], p.flashes[i], "[[flash]]", "loop");
        const std::vector<const toml::table*> layers = tables_at(root, "layer");
        p.layers.assign(layers.size(), show_layer{});
        for (std::size_t i = 0; i < layers.size(); ++i) layer(*layers[i], p.layers[i]);
        // The ending is reset, so a file without [ending] gives an empty ending rather than the
        // one held before.
        p.ending = show_ending{};
        if (const toml::table* t = table_at(root, "ending", "[ending]")) ending(*t, p.ending);
    }

private:
    std::vector<show_problem>& problems_;
};

// TOML allows no control character but tab and line ends, and non-ASCII text only in strings and
// comments; toml++ 3.3 reaches undefined behaviour on some of those bytes in a table header before it
// reports them, so they are refused before it reads the text.
std::optional<show_problem> unsafe_byte(std::string_view text) {
    // Walks the raw text once with a small state machine that knows where comments and the four
    // kinds of string begin and end, so plain TOML can be told from quoted text. It stops at the
    // first problem.
    enum class in { plain, comment, basic, literal, multi_basic, multi_literal } state = in::plain;
    // Lines count from 1, and columns count characters rather than bytes.
    show_source at{1, 1};
    std::size_t i = 0;
    std::optional<show_problem> found;
    // The column where the line's first character other than a blank stands, once it is reached.
    int32_t line_start_column = 1;
    // Moves past one byte, refusing a control character wherever it stands.
    const auto step = [&] {
        const auto c = static_cast<unsigned char>(text[i++]);
        if (((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) && !found) {
            char what[48];
            std::snprintf(what, sizeof what, "control character 0x%02X is not allowed", c);
            found = show_problem{at, what};
        }
        // UTF-8 continuation bytes (10xxxxxx) do not advance the column, so a multi-byte character
        // counts once.
        if (c == '\n') at = {at.line + 1, 1};
        else if ((c & 0xC0) != 0x80) ++at.column;
        // Leading blanks carry line_start_column along: on "  [x]" the two spaces raise it to 3,
        // the column of the '['. A blank after any other character leaves it alone.
        if (c == '\n' || ((c == ' ' || c == '\t') && at.column == line_start_column + 1)) line_start_column = at.column;
    };
    const auto next_is = [&](std::string_view s) { return text.substr(i, s.size()) == s; };
    while (i < text.size() && !found) {
        const char c = text[i];
        switch (state) {
        case in::plain:
            if (static_cast<unsigned char>(c) >= 0x80) {
                found = show_problem{at, "a character beyond ASCII may stand only in a string or a comment"};
                break;
            }
            // Only a '[' that starts its line, after any blanks, is taken as a header.
            if (c == '[' && at.column == line_start_column) {
                // A table header: toml++ 3.3 asserts its name starts as a key does.
                std::size_t k = i + 1;
                if (k < text.size() && text[k] == '[') ++k;
                while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
                // Text that ends right after the bracket counts as a newline and is refused.
                const char n = k < text.size() ? text[k] : '\n';
                const bool key_start = (n >= 'A' && n <= 'Z') || (n >= 'a' && n <= 'z') || (n >= '0' && n <= '9') ||
                                       n == '_' || n == '-' || n == '"' || n == '\'';
                if (!key_start) {
                    found = show_problem{at, "a table's name must start with a letter, a digit, _, - or a quote"};
                    break;
                }
            }
            // Triple quotes are tested before single ones, and the three step() calls consume all
            // three.
            if (c == '#') state = in::comment;
            else if (next_is("\"\"\"")) state = in::multi_basic, step(), step();
            else if (next_is("\'\'\'")) state = in::multi_literal, step(), step();
            else if (c == '"') state = in::basic;
            else if (c == '\'') state = in::literal;
            step();
            break;
        case in::comment:
            if (c == '\n') state = in::plain;
            step();
            break;
        case in::basic:
            // A basic or literal string also ends at a newline, so an unclosed one does not
            // swallow the rest of the file.
            if (c == '"' || c == '\n') state = in::plain;
            step();
            // An escape consumes the following byte too, so \" does not end the string; step()
            // still checks that byte for control characters.
            if (c == '\\' && i < text.size()) step();
            break;
        case in::literal:
            if (c == '\'' || c == '\n') state = in::plain;
            step();
            break;
        case in::multi_basic:
            if (next_is("\"\"\"")) state = in::plain, step(), step();
            step();
            if (c == '\\' && i < text.size()) step();
            break;
        case in::multi_literal:
            if (next_is("\'\'\'")) state = in::plain, step(), step();
            step();
            break;
        }
    }
    return found;
}

}  // namespace

std::string describe(const show_problem& problem, std::string_view file) {
    std::string text(file);
    if (problem.where.line > 0)
        text += ":" + std::to_string(problem.where.line) + ":" + std::to_string(problem.where.column);
    return text + ": " + problem.what;
}

std::vector<show_problem> read_show_file(std::string_view text, show_programme& programme) {
    std::vector<show_problem> problems;
    // The byte check must run before parsing. On either failure only that one problem is returned
    // and programme is left untouched.
    if (std::optional<show_problem> p = unsafe_byte(text)) {
        problems.push_back(*p);
        return problems;
    }
    toml::parse_result parsed = toml::parse(text);
    if (!parsed) {
        const toml::parse_error& error = parsed.error();
        problems.push_back({where(error.source()), std::string(error.description())});
        return problems;
    }
    // Fields the file leaves out keep whatever programme held on entry.
    reader(problems).programme(parsed.table(), programme);
    return problems;
}
