#pragma once
#include "fx2d/effect.h"

// Darkens the whole target by a level that grows from 0 to 255 over the window; every byte of every
// pixel, the top one included, loses the level down to 0.
class fade2D : public effect {
public:
    int level_at(double t) const;
    void render(double t) override;
};
