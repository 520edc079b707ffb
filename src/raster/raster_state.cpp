#include "raster/raster_state.h"

#include <algorithm>
#include <bit>

#include "display/imagebuffer.h"
#include "raster/rasterizer.h"

raster_state raster;

void set_target(imagebuffer& frame, depthbuffer& depth) {
    raster_state& s = raster;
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
    for (int i = 0; i < 512; ++i) {
        s.add_table[i] = uint8_t(i < 255 ? i : 255);
        s.sub_table[i] = uint8_t(i < 255 ? 0 : (i + 1) % 256);
    }
}

void clear_depth(float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(1.0f / value);
    for (int32_t i = 0; i < raster.depth_count; ++i) raster.depth[i] = bits;
    raster.depth_offset = 0.0f;
}

float depth_offset() { return raster.depth_offset; }

void set_depth_step(float near, float /*far*/) { raster.depth_step = 1.0f / near; }

// Every point of the new frame has 1/z <= 1/near, so raising the offset by 1/near puts the whole new
// frame in front of everything stored before, without clearing the buffer.
void begin_drawing() {
    if (!raster.frame_ended) return;
    raster.depth_offset += raster.depth_step;
    raster.current = nullptr;
    raster.frame_ended = false;
}

void end_frame() { raster.frame_ended = true; }

void save_depth(depth_snapshot& into) {
    into.values.assign(raster.depth, raster.depth + raster.depth_count);
    into.offset = raster.depth_offset;
    into.step = raster.depth_step;
    into.frame_ended = raster.frame_ended;
}

bool restore_depth(const depth_snapshot& from) {
    if (from.values.size() != static_cast<std::size_t>(raster.depth_count)) return false;
    std::copy(from.values.begin(), from.values.end(), raster.depth);
    raster.depth_offset = from.offset;
    raster.depth_step = from.step;
    raster.frame_ended = from.frame_ended;
    raster.current = nullptr;
    return true;
}
