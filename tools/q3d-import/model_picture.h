#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A texture picture of the model on its way to the scene: 8-bit RGBA, rows top to bottom.
struct rgba_picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Decodes a picture file held in memory: PNG and JPEG (any depth, palette, grey or alpha) through libpng
// and libjpeg, TGA, BMP, GIF, PSD and the rest stb_image reads through it. False, with the reason in
// error, for anything else or a broken file.
bool decode_picture(std::span<const uint8_t> bytes, rgba_picture& out, std::string& error);

// The power of two nearest a side in proportion (at most max_side): the engine wraps texture
// coordinates by masking, so its textures have power-of-two sides.
int power_of_two_side(int side, int max_side);

// The picture resampled to width x height by averaging the area each new pixel covers.
rgba_picture resample(const rgba_picture& picture, int width, int height);

// Every pixel's colour multiplied by (red, green, blue), each 0 to 1.
void tint(rgba_picture& picture, float red, float green, float blue);
