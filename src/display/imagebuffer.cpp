/*
 * Builds the storage behind imagebuffer and depthbuffer. Each allocates count plus BUFFER_SLACK
 * words and a table of row offsets, then points its public pointers into its own member vectors.
 */
#include "display/imagebuffer.h"

#include "display/pixels.h"

#include <cstddef>

namespace {
std::vector<int32_t> make_row_offsets(int32_t width, int32_t height) {
    // A negative height gives an empty table rather than a huge size.
    std::vector<int32_t> offsets(std::size_t(height > 0 ? height : 0));
    for (int32_t y = 0; y < height; ++y) offsets[std::size_t(y)] = y * width;
    return offsets;
}
}  // namespace

imagebuffer::imagebuffer(int32_t w, int32_t h)
    : width(w), height(h), count(w * h),
      storage_(std::size_t(w * h > 0 ? w * h : 0) + BUFFER_SLACK), offsets_(make_row_offsets(w, h)) {
    pixels = storage_.data();
    row_offsets = offsets_.data();
}

void imagebuffer::clear(int grey) {
    // Only the low byte counts: grey 0x180 becomes 0x80, so every pixel is 0x808080.
    fill_pixels(pixels, uint32_t(grey & 0xFF) * 0x010101u, uint32_t(count));
}

depthbuffer::depthbuffer(int32_t w, int32_t h)
    : count(w * h), width(w), height(h),
      storage_(std::size_t(w * h > 0 ? w * h : 0) + BUFFER_SLACK), offsets_(make_row_offsets(w, h)) {
    data = storage_.data();
    row_offsets = offsets_.data();
}

void depthbuffer::fill(uint32_t bits) { fill_pixels(data, bits, uint32_t(count)); }
