/*
 * Writes an imagebuffer through libpng as 8-bit RGB, one row at a time, and reports failures as
 * text instead of exiting.
 */
#include "png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace {

// Closes the file, when it was opened, on every return, including the libpng error path.
struct file_closer {
    std::FILE* file;
    ~file_closer() {
        if (file) std::fclose(file);
    }
};

}  // namespace

bool write_png(const std::string& path, const imagebuffer& picture, std::string& error) {
    file_closer out{std::fopen(path.c_str(), "wb")};
    if (!out.file) {
        error = "cannot create " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // info stays null when either struct could not be made, so one check covers both.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "libpng could not start writing " + path;
        return false;
    }
    std::vector<png_byte> row(static_cast<size_t>(picture.width) * 3);
    // libpng reports a write error by jumping back here. The structs are then freed, and
    // file_closer closes the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "libpng failed writing " + path;
        return false;
    }
    png_init_io(png, out.file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < picture.height; ++y) {
        const uint32_t* source = picture.pixels + picture.row_offsets[y];
        for (int32_t x = 0; x < picture.width; ++x) {
            // Bits 16 to 23 of each pixel become red, bits 8 to 15 green and bits 0 to 7 blue; the
            // top byte is dropped.
            row[x * 3 + 0] = static_cast<png_byte>(source[x] >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(source[x] >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(source[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Flushing catches a write failure still held in stdio's buffer.
    if (std::fflush(out.file) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
