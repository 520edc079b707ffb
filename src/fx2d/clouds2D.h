#pragma once
#include "fx2d/effect.h"

// Grey fractal value noise like noise2D but from the volume lattice, moving through its third
// dimension as it drifts, so the clouds change shape: pixel (c, r) shows the noise at
// (2t + c / 80, r / 60, 2t).
class clouds2D : public effect {
public:
    // Fills and filters the volume lattice; the target is not needed yet.
    load_failure init() override;
    void render(double t) override;
};
