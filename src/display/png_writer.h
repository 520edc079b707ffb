#pragma once
#include <cstdint>
#include <string>

class imagebuffer;

// 8-bit RGB PNG files with nothing that varies between runs (no time stamps). Each returns false,
// with the reason in error, when the file cannot be written.

// rgb holds width x height triples, rows top to bottom.
bool write_png(const std::string& path, int width, int height, const uint8_t* rgb, std::string& error);

// The buffer's 0x00RRGGBB pixels.
bool write_png(const std::string& path, const imagebuffer& picture, std::string& error);

// width x height 0x00RRGGBB pixels, rows top to bottom.
bool write_png(const std::string& path, int width, int height, const uint32_t* pixels, std::string& error);
