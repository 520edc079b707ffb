#include "platform/rasterizer_hand_over.h"

// The one place where the display meets the rasterizer. Until the rasterizer's target set-up exists
// there is nothing to hand over to.
void hand_over_to_rasterizer(imagebuffer&, depthbuffer&) {}
