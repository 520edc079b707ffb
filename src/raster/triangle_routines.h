#pragma once
#include "raster/corner3d.h"
#include "raster/material.h"

// The triangle routine of every drawing material: interpolates depth, both maps' coordinates and the
// light down the edges and across the rows (four lanes at a time, so all of them for the cost of the
// few), and hands each row to the current span routine, which reads the attributes it uses.
void draw_triangle(const raster_state& s, const corner3D* a, const corner3D* b, const corner3D* c);
