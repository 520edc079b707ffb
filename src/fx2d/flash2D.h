#pragma once
#include "fx2d/effect.h"

// Brightens the whole target by a grey level that follows one period of a sine over the window:
// 0 at the start and the end, 253 in the middle.
class flash2D : public effect {
public:
    // The grey level added at demo time t.
    int level_at(double t) const;
    // Pixels are taken two at a time, so with an odd pixel count the last one is left as it is.
    void render(double t) override;
};
