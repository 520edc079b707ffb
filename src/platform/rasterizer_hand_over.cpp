#include "platform/rasterizer_hand_over.h"

#include "raster/raster_state.h"
#include "raster/rasterizer.h"

void hand_over_to_rasterizer(imagebuffer& frame, depthbuffer& depth) {
    // A new display starts with no material current and counts as a finished frame, so the first
    // drawing raises the depth offset.
    raster.current = nullptr;
    raster.frame_ended = true;
    set_target(frame, depth);
}
