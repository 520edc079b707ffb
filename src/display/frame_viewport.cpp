/*
 * Computes the centred rectangle a frame occupies in a window, either scaled by a whole factor or
 * scaled to fit while keeping its aspect.
 */
#include "display/frame_viewport.h"

#include <algorithm>

viewport frame_viewport(int32_t window_width, int32_t window_height, int32_t frame_width,
                        int32_t frame_height, bool full_screen) {
    if (frame_width <= 0 || frame_height <= 0) return {0, 0, 0, 0};
    int32_t w, h;
    if (full_screen) {
        // Compare window_w / window_h with frame_w / frame_h without division.
        if (int64_t(window_width) * frame_height <= int64_t(window_height) * frame_width) {
            w = window_width;
            h = int32_t(int64_t(window_width) * frame_height / frame_width);
        } else {
            h = window_height;
            w = int32_t(int64_t(window_height) * frame_width / frame_height);
        }
    } else {
        // A 640x480 window with a 320x200 frame gives scale 2 and 640x400 at (0, 40). A window
        // smaller than the frame keeps scale 1, so the offset goes negative.
        int32_t scale = std::max(1, std::min(window_width / frame_width, window_height / frame_height));
        w = frame_width * scale;
        h = frame_height * scale;
    }
    return {(window_width - w) / 2, (window_height - h) / 2, w, h};
}
