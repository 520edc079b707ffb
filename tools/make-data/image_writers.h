#pragma once
#include <string>

#include "canvas.h"

// A text file (a scene script) as it is.
void write_text(const std::string& path, const std::string& text);

// 8-bit RGB files with no alpha and nothing that varies between runs (no time stamps).
// Both stop the tool with a message naming the file when it cannot be written.
void write_png(const std::string& path, const canvas& picture);
void write_jpeg(const std::string& path, const canvas& picture, int quality);
