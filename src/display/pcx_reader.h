#pragma once
#include "display/decoded_picture.h"
#include "display/texture.h"

// Reads a PCX file into target (texture::load calls it), with the results of texture::load: the
// texture only ever receives a completely decoded picture. Layout 1 asks for three planes, anything
// else for packed pixels; one-channel pictures are always one byte per pixel.
load_failure read_pcx(texture& target, const char* path, int layout, const char* missing);

// One 8-bit plane (palette indices, with the 256-colour palette at the end of the file, stored as
// 0..63) or three 8-bit planes (red, green, blue) of run-length coded rows. Each plane line holds the
// header's bytes per line, which painting programs round up to an even count: the bytes past the width
// are padding. A header whose bytes per line is smaller than the width (unset) gives lines of the width.
std::string decode_pcx(std::span<const uint8_t> file, const char* name, int layout, decoded_picture& picture);

extern const picture_decoder pcx_decoder;
