/*
 * Turns a device's reported modes into the sorted, duplicate-free mode list of a display_settings
 * record, with format_bits filling in each entry's bit depth. Modes are gathered in a local array,
 * and the record's list and count are written only once, after sorting.
 */
#include "display/display_mode.h"

#include <algorithm>

int8_t format_bits(uint32_t format) {
    switch (format) {
    case format_r8g8b8: return 24;
    case format_a8r8g8b8:
    case format_x8r8g8b8: return 32;
    case format_r5g6b5:
    case format_x1r5g5b5: return 16;
    default: return 0;
    }
}

void collect_display_modes(display_settings& settings, const raw_display_mode* raw, int count) {
    display_mode collected[max_collected_modes];
    int used = 0;
    for (int i = 0; i < count; ++i) {
        const raw_display_mode& r = raw[i];
        bool seen = std::any_of(collected, collected + used, [&](const display_mode& m) {
            return m.width == r.width && m.height == r.height && m.format == r.format;
        });
        // Modes that differ only in refresh rate are skipped. Once 99 entries are held, further
        // distinct modes are dropped while the loop runs on.
        if (seen || used == max_collected_modes) continue;
        display_mode& m = collected[used++];
        m.width = r.width;
        m.height = r.height;
        m.format = r.format;
        m.bits = format_bits(r.format);
    }
    std::stable_sort(collected, collected + used, [](const display_mode& a, const display_mode& b) {
        // Higher format values come first: x8r8g8b8 (22) sorts before a8r8g8b8 (21).
        if (a.format != b.format) return a.format > b.format;
        if (a.width != b.width) return a.width < b.width;
        return a.height < b.height;
    });
    std::copy(collected, collected + used, settings.modes);
    settings.mode_count = uint32_t(used);
}
