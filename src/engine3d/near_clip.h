#pragma once
#include "engine3d/draw_context.h"
#include "engine3d/face3d.h"
#include "raster/material.h"

// Draws a face that has one or two vertices at or before the near plane: the part in front of the
// plane, as one triangle (two vertices behind) or two (one behind). New corners are interpolated in
// view space and projected onto the plane; colours, texture and environment coordinates only when
// the material uses them. Uses the context's view (screen centre, near distance) and hands draw its
// rasterizer.
void draw_clipped(const draw_context& context, const face3D& face, const material& m, triangle_routine draw);
