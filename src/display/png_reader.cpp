#include "display/png_reader.h"

#include "base/fatal_error.h"
#include "display/decoded_picture.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <utility>
#include <vector>

namespace {
[[noreturn]] void fail(const char* text) { Debug_Error(error_owner(), text); }

// Everything libpng may abandon with a longjmp happens in here; the caller owns all storage, so
// nothing with a destructor lives in this frame.
void decode(png_structp png, png_infop info, std::FILE* file, int layout, std::vector<uint8_t>& rows,
            decoded_picture& picture) {
    png_init_io(png, file);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);

    const bool indexed = colour == PNG_COLOR_TYPE_PALETTE;
    if (!indexed && depth != 8) fail("PNG Texture reader: olny 8 bit depth are valid (grayscale or RGB)");
    if (colour & PNG_COLOR_MASK_ALPHA) fail("PNG Texture reader: alpha not supported");
    if (!picture_size_allowed(width, height)) fail("PNG Texture reader: picture too large");

    png_colorp palette = nullptr;
    int palette_size = 0;
    if (indexed) {
        if (png_get_PLTE(png, info, &palette, &palette_size) == 0) fail("PNG Texture reader: palette missing");
        if (depth < 8) png_set_packing(png);  // one index per byte
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const int channels = colour == PNG_COLOR_TYPE_RGB ? 3 : 1;
    const std::size_t row_bytes = std::size_t(width) * std::size_t(channels);
    if (png_get_rowbytes(png, info) != row_bytes) fail("PNG Texture reader: unexpected row layout");

    // Each interlace pass fills in its own pixels of every row, so all rows stay in memory until the end.
    rows.assign(row_bytes * height, 0);
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y) {
            png_bytep row = rows.data() + row_bytes * y;
            png_read_rows(png, &row, nullptr, 1);
        }
    png_read_end(png, nullptr);

    const int32_t w = int32_t(width), h = int32_t(height);
    if (colour == PNG_COLOR_TYPE_GRAY) {
        allocate_picture(picture, w, h, 0);
        for (int32_t y = 0; y < h; ++y) store_row(picture, y, rows.data() + row_bytes * std::size_t(y), 1);
        return;
    }
    allocate_picture(picture, w, h, layout == 1 ? 1 : 2);
    if (!indexed) {
        for (int32_t y = 0; y < h; ++y) store_row(picture, y, rows.data() + row_bytes * std::size_t(y), 3);
        return;
    }
    std::vector<uint8_t> rgb(std::size_t(w) * 3);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* index = rows.data() + row_bytes * std::size_t(y);
        for (int32_t x = 0; x < w; ++x) {
            // An index past the palette's end reads as black.
            const png_color c = index[x] < palette_size ? palette[index[x]] : png_color{0, 0, 0};
            rgb[std::size_t(x) * 3] = c.red;
            rgb[std::size_t(x) * 3 + 1] = c.green;
            rgb[std::size_t(x) * 3 + 2] = c.blue;
        }
        store_row(picture, y, rgb.data(), 3);
    }
}
}  // namespace

int read_png(texture& target, const char* path, int layout) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return -1;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        std::fclose(file);
        return -1;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::fclose(file);
        fail("PNG Texture reader: png_create_info_struct failed!");
    }
    std::vector<uint8_t> rows;
    decoded_picture picture;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        fail("PNG Texture reader: setjmp() failed!");
    }
    decode(png, info, file, layout, rows, picture);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    install_picture(target, std::move(picture));
    return 0;
}
