#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "display/imagebuffer.h"
#include "display/texture.h"
#include "raster/corner3d.h"
#include "raster/material.h"
#include "raster/raster_state.h"
#include "raster/rasterizer.h"

// A texture filled in place, as the loader would leave it: packed pixels, power-of-two sides allowed or not.
template <class Texel>
std::unique_ptr<texture> make_texture(int32_t width, int32_t height, Texel texel, const char* name = "TEST.PNG") {
    auto t = std::make_unique<texture>();
    t->width = width;
    t->height = height;
    t->count = width * height;
    t->storage.resize(size_t(t->count > 0 ? t->count : 0));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) t->storage[size_t(y * width + x)] = texel(x, y);
    t->pixels = t->storage.data();
    t->data = reinterpret_cast<uint8_t*>(t->pixels);
    std::snprintf(t->name, sizeof t->name, "%s", name);
    return t;
}

inline corner3D corner(float x, float y, float depth = 0.5f) {
    corner3D c;
    c.x = x;
    c.y = y;
    c.depth = depth;
    return c;
}

inline corner3D lit_corner(float x, float y, float red, float green, float blue, float depth = 0.5f) {
    corner3D c = corner(x, y, depth);
    c.red = red * 65536.0f;
    c.green = green * 65536.0f;
    c.blue = blue * 65536.0f;
    return c;
}

// A 320 x 240 target with a cleared depth buffer and no current material.
class raster_fixture : public ::testing::Test {
protected:
    raster_fixture() {
        set_target(raster, frame, depth);
        end_frame(raster);
        begin_drawing(raster);  // forgets any material a previous test left current
        clear_depth(raster, -1.0f);
        frame.clear(0);
    }

    uint32_t pixel(int x, int y) const { return frame.pixels[y * frame.width + x]; }

    // Draws a with b and c through the material's triangle routine.
    void draw(material& m, const corner3D& a, const corner3D& b, const corner3D& c) {
        select_material(raster, &m)(raster, &a, &b, &c);
    }

    imagebuffer frame{320, 240};
    depthbuffer depth{320, 240};
    raster_state raster;
};
