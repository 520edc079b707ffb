#pragma once
#include "display/texture.h"

// Reads a PCX file into target (called by texture::load). Returns 0 when read, -1 when the file cannot
// be opened (target unchanged); every other failure ends the program through Debug_Error, and the
// texture only ever receives a completely decoded picture. Layout 1 asks for three planes, anything
// else for packed pixels; one-channel pictures are always one byte per pixel.
int read_pcx(texture& target, const char* path, int layout);

// One 8-bit plane (palette indices, with the 256-colour palette at the end of the file, stored as
// 0..63) or three 8-bit planes (red, green, blue) of run-length coded rows.
