#pragma once
#include <string>

#include "display/imagebuffer.h"

// Writes the buffer as an 8-bit RGB PNG. Returns false, with the reason, when the file cannot be written.
bool write_png(const std::string& path, const imagebuffer& picture, std::string& error);
