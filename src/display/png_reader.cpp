#include "display/png_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace {
// The file in memory, read by libpng through read_bytes.
struct png_source {
    std::span<const uint8_t> file;
    std::size_t position = 0;
};

void read_bytes(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<png_source*>(png_get_io_ptr(png));
    if (length > source->file.size() - source->position) png_error(png, "file ends early");
    std::memcpy(out, source->file.data() + source->position, length);
    source->position += length;
}

// libpng's messages are not shown: its failures end in the reader's own message.
void quiet(png_structp, png_const_charp) {}
void leave(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Everything libpng may abandon with a longjmp happens in here; the caller owns all storage, so nothing
// with a destructor lives in this frame. Returns the reader's message for a picture it refuses, else null.
const char* decode(png_structp png, png_infop info, int layout, std::vector<uint8_t>& rows, decoded_picture& picture) {
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);

    if (colour & PNG_COLOR_MASK_ALPHA) return "PNG Texture reader: alpha not supported";
    if (!picture_size_allowed(width, height)) return "PNG Texture reader: picture too large";

    const bool indexed = colour == PNG_COLOR_TYPE_PALETTE;
    png_colorp palette = nullptr;
    int palette_size = 0;
    if (indexed) {
        if (png_get_PLTE(png, info, &palette, &palette_size) == 0) return "PNG Texture reader: palette missing";
        if (depth < 8) png_set_packing(png);  // one index per byte
    } else if (depth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (depth == 16) png_set_scale_16(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const int channels = colour == PNG_COLOR_TYPE_RGB ? 3 : 1;
    const std::size_t row_bytes = std::size_t(width) * std::size_t(channels);
    if (png_get_rowbytes(png, info) != row_bytes) return "PNG Texture reader: unexpected row layout";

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
        return nullptr;
    }
    allocate_picture(picture, w, h, layout == 1 ? 1 : 2);
    if (!indexed) {
        for (int32_t y = 0; y < h; ++y) store_row(picture, y, rows.data() + row_bytes * std::size_t(y), 3);
        return nullptr;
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
    return nullptr;
}

// The reader's message for a picture it refuses, or null.
const char* refusal(std::span<const uint8_t> file, int layout, decoded_picture& picture) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, leave, quiet);
    if (!png) return "PNG Texture reader: png_create_read_struct failed!";
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return "PNG Texture reader: png_create_info_struct failed!";
    }
    png_source source{file};
    std::vector<uint8_t> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return "PNG Texture reader: setjmp() failed!";
    }
    png_set_read_fn(png, &source, read_bytes);
    const char* refused = decode(png, info, layout, rows, picture);
    png_destroy_read_struct(&png, &info, nullptr);
    return refused;
}
}  // namespace

std::string decode_png(std::span<const uint8_t> file, const char* name, int layout, decoded_picture& picture) {
    const char* refused = refusal(file, layout, picture);
    return refused ? failure_in(refused, name).message : std::string();
}

const picture_decoder png_decoder = {"PNG Texture reader", decode_png, false};

load_failure read_png(texture& target, const char* path, int layout, const char* missing) {
    return read_picture_file(target, path, layout, png_decoder, missing);
}
