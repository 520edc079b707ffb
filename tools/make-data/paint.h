#pragma once
#include <cstdint>

#include "canvas.h"

// Small painting tools shared by the picture families. Everything is a pure function of its
// arguments, so every build paints the same pixels.

float smoothstep(float edge0, float edge1, float x);
// A repeatable value in 0..1 for an integer point and a seed.
float hash01(int x, int y, uint32_t seed);
// Smooth value noise in 0..1 with features about `cell` pixels apart.
float value_noise(float x, float y, float cell, uint32_t seed);

// Vertical gradient through the stops (positions 0..1 ascending) over rows y0..y1-1.
struct gradient_stop {
    float at;
    colour c;
};
colour gradient(const gradient_stop* stops, int count, float at);

// An anti-aliased filled disc blended over the canvas.
void fill_disc(canvas& picture, float cx, float cy, float radius, colour c, float opacity);
// A soft additive glow: c x strength x (1 - d/radius)^2 around the centre.
void add_glow(canvas& picture, float cx, float cy, float radius, colour c, float strength);
// A small lit bulb: dark rim, coloured body, white-hot centre and a soft halo.
void draw_bulb(canvas& picture, float cx, float cy, float radius, colour c);
// A 1-pixel-wide anti-aliased line blended over the canvas (thickness in pixels).
void draw_line(canvas& picture, float x0, float y0, float x1, float y1, float thickness, colour c, float opacity);
