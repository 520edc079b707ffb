/*
 * Builds picture files for the display tests: a fresh folder per test, raw byte writes and reads,
 * PNG files through libpng, JPEG files through libjpeg, and the 128-byte header of an RLE PCX
 * file. The write helpers throw std::runtime_error when the file cannot be opened; the encoders
 * take whole sample buffers and hand them over row by row.
 */
#include "picture_files.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

// Must run inside a test, since it reads current_test_info; the process id in the name keeps
// parallel test processes apart.
std::string test_folder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                   ("carnival_pictures_" + std::to_string(getpid())) /
                                   (std::string(info->test_suite_name()) + "." + info->name());
    // Each call empties the folder again, so a second call in the same test deletes what was
    // written after the first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    // An empty vector still leaves an empty file; fwrite is skipped because data() may be null.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::vector<uint8_t> read_file(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    // A missing file gives the same empty result as an empty one.
    if (!f) return bytes;
    for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(uint8_t(c));
    std::fclose(f);
    return bytes;
}

void write_png(const std::string& path, int width, int height, const std::vector<uint8_t>& samples,
               const png_options& options) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), options.bit_depth, options.colour_type,
                 options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Only whole RGB triples become palette entries; one or two trailing bytes are ignored, and no
    // PLTE chunk is written when none remain.
    for (std::size_t i = 0; i + 2 < options.palette.size(); i += 3)
        palette.push_back({options.palette[i], options.palette[i + 1], options.palette[i + 2]});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    png_write_info(png, info);
    // All rows share one length: 18 samples over height 2 give 9-byte rows, three RGB pixels each.
    const std::size_t row_bytes = samples.size() / std::size_t(height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < height; ++y) rows.push_back(const_cast<png_bytep>(samples.data()) + row_bytes * std::size_t(y));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

void write_jpeg(const std::string& path, int width, int height, int components, const std::vector<uint8_t>& samples,
                int quality) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    // The colour space must be set before jpeg_set_defaults, which reads it to pick its defaults.
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data()) +
                       std::size_t(info.next_scanline) * std::size_t(width) * std::size_t(components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(f);
}

std::vector<uint8_t> pcx_header(int xmin, int ymin, int xmax, int ymax, int planes) {
    std::vector<uint8_t> h(128, 0);
    // Bytes 0 to 3 are the PCX manufacturer, version, encoding and bits-per-pixel fields; the rest
    // stays zero.
    h[0] = 10;
    h[1] = 5;
    h[2] = 1;
    h[3] = 8;
    // Stores the low 16 bits little-endian, so values wrap: a reversed window 5..2 gives bytes per
    // line -2, stored as 0xFE 0xFF, and a width of 65536 is stored as 0.
    auto put16 = [&](int at, int value) {
        h[std::size_t(at)] = uint8_t(value & 0xFF);
        h[std::size_t(at) + 1] = uint8_t((value >> 8) & 0xFF);
    };
    put16(4, xmin);
    put16(6, ymin);
    put16(8, xmax);
    put16(10, ymax);
    // Byte 65 is the plane count; bytes 66 and 67 hold the bytes per line of one plane, set to the
    // window width.
    h[65] = uint8_t(planes);
    put16(66, xmax - xmin + 1);
    return h;
}
