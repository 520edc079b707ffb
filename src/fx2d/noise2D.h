#pragma once
#include "fx2d/effect.h"

// Grey fractal value noise over the whole target (persistence 0.45, six octaves) from the plane
// lattice, drifting sideways with the demo time: pixel (c, r) shows the noise at (2t + c / 80, r / 60).
class noise2D : public effect {
public:
    // Fills the plane lattice; the target is not needed yet.
    load_failure init() override;
    void render(double t) override;
};
