#pragma once
#include <cstdint>

// The video modes the presenter offers and the record the setup dialog chooses from.

// Pixel formats, numbered as the original display API numbered them (the dialog sorts by these values).
enum : uint32_t {
    format_r8g8b8 = 20,
    format_a8r8g8b8 = 21,
    format_x8r8g8b8 = 22,
    format_r5g6b5 = 23,
    format_x1r5g5b5 = 24,
};

// Bits per pixel of a format; formats outside the table count as 0 bits.
int8_t format_bits(uint32_t format);

struct display_mode {
    uint32_t width = 0;
    uint32_t height = 0;
    int8_t bits = 0;
    uint32_t format = 0;
    uint32_t behaviour_flags = 0x20;  // software vertex processing, kept for the record's shape
    uint32_t depth_format = 0;        // no depth surface: the rasterizer has its own depthbuffer
};

// One mode as a device reports it, refresh rate included.
struct raw_display_mode {
    uint32_t width;
    uint32_t height;
    uint32_t format;
    uint32_t refresh_rate;
};

constexpr int max_display_modes = 100;
constexpr int max_collected_modes = 99;  // the working list; further distinct modes are dropped

struct display_settings {
    char name[40] = {};
    display_mode chosen_mode;
    int32_t full_screen = 0;
    display_mode modes[max_display_modes];
    uint32_t mode_count = 0;
    int32_t windowed_capable = 0;
    int32_t device_type = 2;
};

// Fills the record's modes from what a device reports: one entry per distinct (width, height, format),
// refresh rates collapsed, sorted by format descending, then width, then height ascending.
void collect_display_modes(display_settings& settings, const raw_display_mode* raw, int count);
