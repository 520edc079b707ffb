#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Small picture files written by the tests themselves.

// A fresh empty folder for the running test; the result ends without a slash.
std::string test_folder();

void write_file(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> read_file(const std::string& path);

struct png_options {
    int colour_type = 2;  // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    int bit_depth = 8;
    bool interlaced = false;
    std::vector<uint8_t> palette = {};  // RGB triples for colour type 3
};

// samples: rows of packed samples as libpng expects them for the options (bit depths below 8 packed).
void write_png(const std::string& path, int width, int height, const std::vector<uint8_t>& samples,
               const png_options& options = {});

// samples: width x height x components bytes (1 grey, 3 RGB).
void write_jpeg(const std::string& path, int width, int height, int components, const std::vector<uint8_t>& samples,
                int quality = 100);

// A 128-byte PCX header with the given window and plane count (version 5, RLE, 8 bits).
std::vector<uint8_t> pcx_header(int xmin, int ymin, int xmax, int ymax, int planes);
