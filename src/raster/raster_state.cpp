#include "raster/raster_state.h"

#include <algorithm>
#include <bit>

#include "display/imagebuffer.h"
#include "raster/rasterizer.h"

void set_target(raster_state& s, imagebuffer& frame, depthbuffer& depth) {
    s.pixels = frame.pixels;
    s.width = frame.width;
    s.height = frame.height;
    s.row_offsets = frame.row_offsets;
    s.depth = depth.data;
    s.depth_count = depth.count;
    s.depth_offset = 0.0f;
    s.depth_step = 0.0f;
    // A new target starts with no material current and counts as a finished frame, so the first
    // drawing raises the depth offset.
    s.current = nullptr;
    s.frame_ended = true;
    s.form = choose_simd_form();
    for (int i = 0; i < 512; ++i) {
        s.add_table[i] = uint8_t(i < 255 ? i : 255);
        s.sub_table[i] = uint8_t(i < 255 ? 0 : (i + 1) % 256);
    }
}

void clear_depth(raster_state& s, float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(1.0f / value);
    for (int32_t i = 0; i < s.depth_count; ++i) s.depth[i] = bits;
    s.depth_offset = 0.0f;
}

float depth_offset(const raster_state& s) { return s.depth_offset; }

void set_depth_step(raster_state& s, float near, float /*far*/) { s.depth_step = 1.0f / near; }

// Every point of the new frame has 1/z <= 1/near, so raising the offset by 1/near puts the whole new
// frame in front of everything stored before, without clearing the buffer.
void begin_drawing(raster_state& s) {
    if (!s.frame_ended) return;
    s.depth_offset += s.depth_step;
    s.current = nullptr;
    s.frame_ended = false;
}

void end_frame(raster_state& s) { s.frame_ended = true; }

void save_depth(const raster_state& s, depth_snapshot& into) {
    into.values.assign(s.depth, s.depth + s.depth_count);
    into.offset = s.depth_offset;
    into.step = s.depth_step;
    into.frame_ended = s.frame_ended;
}

bool restore_depth(raster_state& s, const depth_snapshot& from) {
    if (from.values.size() != static_cast<std::size_t>(s.depth_count)) return false;
    std::copy(from.values.begin(), from.values.end(), s.depth);
    s.depth_offset = from.offset;
    s.depth_step = from.step;
    s.frame_ended = from.frame_ended;
    s.current = nullptr;
    return true;
}
