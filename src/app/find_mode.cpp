/*
 * Scans one device's mode list in order for an exact match of width, height and bit count,
 * returning its index or -1.
 */
#include "app/find_mode.h"

#include "display/display_mode.h"

int find_mode(const display_settings* devices, int device, uint32_t width, uint32_t height, int bits) {
    const display_settings& d = devices[device];
    for (uint32_t i = 0; i < d.mode_count; ++i) {
        const display_mode& m = d.modes[i];
        if (m.width == width && m.height == height && m.bits == bits) return int(i);
    }
    return -1;
}
