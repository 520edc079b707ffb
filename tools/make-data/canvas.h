#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A picture being painted: linear float RGB, 0..1 nominal, quantised to 8-bit RGB only when written.
struct colour {
    float r = 0, g = 0, b = 0;
};

colour operator+(colour a, colour b);
colour operator*(colour a, float k);
colour mix(colour a, colour b, float k);
// 0xRRGGBB to a colour.
colour hex(uint32_t rgb);

struct canvas {
    canvas(int width, int height);

    colour& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const colour& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Blends c over the pixel with opacity a (0..1); outside points are ignored.
    void blend(int x, int y, colour c, float a);
    // Adds c scaled by k; outside points are ignored.
    void add(int x, int y, colour c, float k);

    // The rectangle (x, y, w, h) as a new canvas; the caller keeps it inside.
    canvas crop(int x, int y, int w, int h) const;
    // 8-bit RGB triples, rows top to bottom, each channel clamped and rounded.
    std::vector<uint8_t> rgb8() const;

    int width;
    int height;
    std::vector<colour> pixels;
};
