/*
 * Converts 0x00RRGGBB pictures to limited-range BT.601 YUV 4:2:0, repeating each source pixel
 * scale times in both directions. convert picks a direct path when the picture is not enlarged and
 * has even sides, and otherwise a table path. In the table path, row and column tables built at
 * construction map each enlarged coordinate back to its source pixel. Luma is worked out once per
 * source pixel and then copied sideways and down, while chroma averages each 2 x 2 block of the
 * enlarged picture through fixed-point sums of four pixels.
 */
#include "yuv_converter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "display/imagebuffer.h"

namespace {

// The top byte of the pixel is ignored.
int32_t red(uint32_t p) { return static_cast<int32_t>((p >> 16) & 0xFF); }
int32_t green(uint32_t p) { return static_cast<int32_t>((p >> 8) & 0xFF); }
int32_t blue(uint32_t p) { return static_cast<int32_t>(p & 0xFF); }

// BT.601 in limited range, 8-bit weights: Y 16..235, U and V 16..240.
uint8_t luma(uint32_t p) { return static_cast<uint8_t>(((66 * red(p) + 129 * green(p) + 25 * blue(p) + 128) >> 8) + 16); }

// The chroma of a 2 x 2 block: from the sums of its four pixels' channels.
void put_chroma(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint8_t& u, uint8_t& v) {
    // With four pixels each sum reaches 1020, and dividing by 1024 brings the weights back to one
    // pixel's scale. For a pure red block, r = 1020 gives u = ((-38760 + 512) >> 10) + 128 = 90
    // and v = ((114240 + 512) >> 10) + 128 = 240.
    const int32_t r = red(a) + red(b) + red(c) + red(d);
    const int32_t g = green(a) + green(b) + green(c) + green(d);
    const int32_t bl = blue(a) + blue(b) + blue(c) + blue(d);
    u = static_cast<uint8_t>(((-38 * r - 74 * g + 112 * bl + 512) >> 10) + 128);
    v = static_cast<uint8_t>(((112 * r - 94 * g - 18 * bl + 512) >> 10) + 128);
}

std::vector<int32_t> sources(int32_t size, int32_t scale) {
    const int32_t enlarged = size * scale;
    // The table is rounded up to an even length so the last chroma block has two entries; a
    // position past the edge repeats the last pixel. Size 3 at scale 1 gives 0, 1, 2, 2, and size
    // 3 at scale 2 gives 0, 0, 1, 1, 2, 2.
    std::vector<int32_t> source(static_cast<size_t>(enlarged + 1) / 2 * 2);
    for (size_t i = 0; i < source.size(); ++i) source[i] = std::min(static_cast<int32_t>(i), enlarged - 1) / scale;
    return source;
}

}  // namespace

yuv_converter::yuv_converter(int32_t width, int32_t height, int32_t scale)
    : width_(width), height_(height), scale_(scale), source_column_(sources(width, scale)),
      source_row_(sources(height, scale)) {}

// At the show's own size every pixel counts once: no tables, loops the compiler can vectorise (the sizes
// are copied out of the object, which the byte stores could otherwise overwrite for all it knows).
void yuv_converter::convert_full_size(const imagebuffer& picture, const yuv420_planes& out) const {
    const int32_t width = width_, height = height_;
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* source = picture.pixels + static_cast<size_t>(y) * width;
        uint8_t* row = out.y + static_cast<std::ptrdiff_t>(y) * out.y_stride;
        for (int32_t x = 0; x < width; ++x) row[x] = luma(source[x]);
    }
    // convert sends only even sizes here, so width / 2 and height / 2 cover every pixel.
    for (int32_t j = 0; j < height / 2; ++j) {
        const uint32_t* top = picture.pixels + static_cast<size_t>(2 * j) * width;
        const uint32_t* bottom = top + width;
        uint8_t* u = out.u + static_cast<std::ptrdiff_t>(j) * out.uv_stride;
        uint8_t* v = out.v + static_cast<std::ptrdiff_t>(j) * out.uv_stride;
        for (int32_t i = 0; i < width / 2; ++i) put_chroma(top[2 * i], top[2 * i + 1], bottom[2 * i], bottom[2 * i + 1], u[i], v[i]);
    }
}

void yuv_converter::convert_enlarged(const imagebuffer& picture, const yuv420_planes& out) const {
    const int32_t width = width_, height = height_, scale = scale_, enlarged_width = width * scale;
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* source = picture.pixels + static_cast<size_t>(y) * width;
        // Each source row begins scale rows further down the luma plane.
        uint8_t* row = out.y + static_cast<std::ptrdiff_t>(y) * scale * out.y_stride;
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t value = luma(source[x]);
            for (int32_t k = 0; k < scale; ++k) row[x * scale + k] = value;
        }
        // The first enlarged row is filled; the other scale - 1 rows are byte copies of it.
        for (int32_t k = 1; k < scale; ++k)
            std::memcpy(row + static_cast<std::ptrdiff_t>(k) * out.y_stride, row, static_cast<size_t>(enlarged_width));
    }
    const int32_t* columns = source_column_.data();
    const int32_t* rows = source_row_.data();
    const auto chroma_width = static_cast<int32_t>(source_column_.size() / 2);
    const auto chroma_height = static_cast<int32_t>(source_row_.size() / 2);
    for (int32_t j = 0; j < chroma_height; ++j) {
        uint8_t* u = out.u + static_cast<std::ptrdiff_t>(j) * out.uv_stride;
        uint8_t* v = out.v + static_cast<std::ptrdiff_t>(j) * out.uv_stride;
        // From scale 4 on, several chroma rows come from the same source rows.
        if (j > 0 && rows[2 * j] == rows[2 * j - 2] && rows[2 * j + 1] == rows[2 * j - 1]) {
            // At scale 4 the row table reads 0, 0, 0, 0, 1, 1, 1, 1, so chroma row 1 takes source
            // rows 0 and 0, the same as row 0, and its values are copied instead of worked out
            // again.
            std::memcpy(u, u - out.uv_stride, static_cast<size_t>(chroma_width));
            std::memcpy(v, v - out.uv_stride, static_cast<size_t>(chroma_width));
            continue;
        }
        const uint32_t* top = picture.pixels + static_cast<size_t>(rows[2 * j]) * width;
        const uint32_t* bottom = picture.pixels + static_cast<size_t>(rows[2 * j + 1]) * width;
        for (int32_t i = 0; i < chroma_width; ++i) {
            // At even scales left and right are the same column, so the block is one pixel's
            // colour; at scale 3 the columns read 0, 0, 0, 1, 1, 1, and block 1 mixes columns 0
            // and 1.
            const int32_t left = columns[2 * i], right = columns[2 * i + 1];
            put_chroma(top[left], top[right], bottom[left], bottom[right], u[i], v[i]);
        }
    }
}

void yuv_converter::convert(const imagebuffer& picture, const yuv420_planes& out) const {
    // Odd sides at scale 1 take the table path, whose padded last entry repeats the edge pixel to
    // fill the final chroma block.
    if (scale_ == 1 && width_ % 2 == 0 && height_ % 2 == 0) convert_full_size(picture, out);
    else convert_enlarged(picture, out);
}
