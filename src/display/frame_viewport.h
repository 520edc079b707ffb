#pragma once
#include <cstdint>

// Where the frame lands in a window of a given size.
struct viewport {
    int32_t x, y, width, height;
};

// Windowed: the largest whole multiple of the frame that fits (at least 1), centred.
// Full screen: the largest size with the frame's aspect that fits, centred.
viewport frame_viewport(int32_t window_width, int32_t window_height, int32_t frame_width,
                        int32_t frame_height, bool full_screen);
