#pragma once
#include "fx2d/effect.h"

// Fills the 16-entry line table of integer noise (line_table in value_noise.h) and draws nothing.
class noisetable2D : public effect {
public:
    load_failure init() override;
};
