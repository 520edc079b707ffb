#pragma once
#include <optional>

#include "raster/material.h"
#include "raster/span_kind.h"

// How a material draws: the attributes its triangle routine interpolates and its span member.
struct raster_mode {
    bool texture = false;
    bool env = false;
    bool light = false;
    span_kind span;
};

// The mode a material's lit flag, maps, mix types and transparency type select; nothing when the
// combination has no routines (the material then draws nothing).
std::optional<raster_mode> choose_mode(const material& m);
