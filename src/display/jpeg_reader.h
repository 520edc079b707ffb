#pragma once
#include "display/decoded_picture.h"
#include "display/texture.h"

// Reads a JPEG file into target (texture::load calls it), with the results of texture::load: the
// texture only ever receives a completely decoded picture. Layout 1 asks for three planes, anything
// else for packed pixels; one-channel pictures are always one byte per pixel.
load_failure read_jpeg(texture& target, const char* path, int layout, const char* missing);

// Baseline and progressive pictures, colour or greyscale; libjpeg's warnings about corrupt data end the
// read like its errors.
std::string decode_jpeg(std::span<const uint8_t> file, const char* name, int layout, decoded_picture& picture);

extern const picture_decoder jpeg_decoder;
