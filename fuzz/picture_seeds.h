#pragma once
#include <filesystem>

// Writes small pictures of the kinds common tools write into DIR/png_reader_fuzz, DIR/jpeg_reader_fuzz
// and DIR/pcx_reader_fuzz: 16-bit, palette with transparency, interlaced and low-depth grey PNGs;
// baseline, progressive and greyscale JPEGs; PCX files of one and three planes with padded lines.
bool write_picture_seeds(const std::filesystem::path& dir);
