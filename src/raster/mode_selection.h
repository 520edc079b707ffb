#pragma once
#include <optional>

#include "raster/material.h"
#include "raster/span_kind.h"

// The span member a material's lit flag, maps, mix types and transparency type select; nothing when the
// combination has no routines (the material then draws nothing).
std::optional<span_kind> choose_mode(const material& m);
