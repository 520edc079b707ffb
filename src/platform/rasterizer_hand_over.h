#pragma once
#include "display/imagebuffer.h"

// Gives the rasterizer the frame and the depthbuffer it draws into (its target set-up).
void hand_over_to_rasterizer(imagebuffer& frame, depthbuffer& depth);
