#pragma once
#include "display/texture.h"

// Reads a PNG file into target (called by texture::load). Returns 0 when read, -1 when the file cannot
// be opened (target unchanged); every other failure ends the program through Debug_Error, and the
// texture only ever receives a completely decoded picture. Layout 1 asks for three planes, anything
// else for packed pixels; one-channel pictures are always one byte per pixel.
int read_png(texture& target, const char* path, int layout);

// Grey and RGB pictures of 8 bits per channel are read; palette pictures (any depth) are expanded to
// RGB through their palette; 16-bit and alpha pictures are refused.
