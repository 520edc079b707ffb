/*
 * Writes 8-bit RGB PNG files through libpng from three kinds of source, each passing a row filler
 * to one shared writer. write_rows checks the size and opens the file. It then sets up libpng with
 * a setjmp recovery point and converts each row into one reused triple buffer before writing it.
 * Finally it flushes and closes the file itself, so that write errors reach the caller.
 */
#include "display/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "display/imagebuffer.h"

namespace {

// Closes the file on every early return; the pointer is cleared once the file has been closed
// explicitly.
struct file_closer {
    std::FILE* file;
    ~file_closer() {
        if (file) std::fclose(file);
    }
};

// Writes height rows, each filled into a triple-per-pixel row by fill_row(y, row).
template <typename FillRow>
bool write_rows(const std::string& path, int width, int height, std::string& error, FillRow fill_row) {
    if (width <= 0 || height <= 0) {
        error = "nothing to write to " + path + " (empty picture)";
        return false;
    }
    file_closer out{std::fopen(path.c_str(), "wb")};
    if (!out.file) {
        error = "cannot create " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // Checking info alone also covers a failed png, because info is null whenever png is.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "libpng could not start writing " + path;
        return false;
    }
    // The row buffer is built before setjmp, so the jump back from a libpng error does not pass
    // over its construction.
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "libpng failed writing " + path;
        return false;
    }
    png_init_io(png, out.file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        fill_row(y, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // An explicit flush and close report write errors that the closer's destructor would ignore.
    // The pointer is then cleared so the destructor does not close the file a second time.
    const bool flushed = std::fflush(out.file) == 0;
    const bool closed = std::fclose(out.file) == 0;
    out.file = nullptr;
    if (!flushed || !closed) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// 0x00RRGGBB pixels as RGB triples.
void pack_row(const uint32_t* source, int32_t width, png_byte* row) {
    for (int32_t x = 0; x < width; ++x) {
        // 0x00123456 becomes the bytes 0x12, 0x34, 0x56; the top byte is ignored.
        row[x * 3 + 0] = static_cast<png_byte>(source[x] >> 16);
        row[x * 3 + 1] = static_cast<png_byte>(source[x] >> 8);
        row[x * 3 + 2] = static_cast<png_byte>(source[x]);
    }
}

}  // namespace

bool write_png(const std::string& path, int width, int height, const uint8_t* rgb, std::string& error) {
    // Rows are tightly packed: row y starts y x width x 3 bytes in.
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    return write_rows(path, width, height, error, [&](int y, png_byte* row) {
        const uint8_t* source = rgb + static_cast<std::size_t>(y) * stride;
        std::copy(source, source + stride, row);
    });
}

bool write_png(const std::string& path, const imagebuffer& picture, std::string& error) {
    return write_rows(path, picture.width, picture.height, error, [&](int y, png_byte* row) {
        pack_row(picture.pixels + picture.row_offsets[y], picture.width, row);
    });
}

bool write_png(const std::string& path, int width, int height, const uint32_t* pixels, std::string& error) {
    return write_rows(path, width, height, error, [&](int y, png_byte* row) {
        pack_row(pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width), width, row);
    });
}
