#pragma once
#include <memory>

#include "display/imagebuffer.h"
#include "raster/raster_state.h"

// What a scene draws its frames with. Whoever shows the scene owns one and hands it to the scene's
// init and render: the rasterizer's registers with the target they draw into, and the depth buffer.
struct draw_context {
    raster_state raster;
    std::unique_ptr<depthbuffer> depth;  // made by set_frame, the size of the frame
};

// Draws into frame from now on, with a depth buffer of its size; as set_target, the depth scheme starts
// afresh.
void set_frame(draw_context& context, imagebuffer& frame);
