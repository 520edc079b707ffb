/*
 * Binds a draw context to a frame image and to a depth buffer of the same size.
 */
#include "engine3d/draw_context.h"

#include "raster/rasterizer.h"

void set_frame(draw_context& context, imagebuffer& frame) {
    // The buffer is reused when its size matches, and it is cleared to 0 either way.
    if (context.depth == nullptr || context.depth->width != frame.width || context.depth->height != frame.height)
        context.depth = std::make_unique<depthbuffer>(frame.width, frame.height);
    context.depth->fill(0);
    set_target(context.raster, frame, *context.depth);
}
