#pragma once
#include "display/decoded_picture.h"
#include "display/texture.h"

// Reads a PNG file into target (texture::load calls it), with the results of texture::load: the
// texture only ever receives a completely decoded picture. Layout 1 asks for three planes, anything
// else for packed pixels; one-channel pictures are always one byte per pixel.
load_failure read_png(texture& target, const char* path, int layout, const char* missing);

// Grey and RGB pictures are read at 8 bits a channel: 16-bit channels are scaled down, grey of 1, 2 or
// 4 bits is scaled up. Palette pictures (any depth) are expanded to RGB through their palette. A
// transparency chunk is ignored (the colours are read as they are); pictures with an alpha channel are
// refused.
std::string decode_png(std::span<const uint8_t> file, const char* name, int layout, decoded_picture& picture);

extern const picture_decoder png_decoder;
