#pragma once
#include "raster/material.h"

// The triangle routine that interpolates these attributes (besides depth) and hands each row to the
// current span routine.
triangle_routine triangle_for(bool texture, bool env, bool light);
