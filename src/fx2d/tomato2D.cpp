#include "fx2d/tomato2D.h"

#include "base/fatal_error.h"
#include "display/pixels.h"

#include <cstring>

void tomato2D::init() {
    if (!target_) fatal_error(error_owner(), "tomato2D: init() error: imagebuffer not assigned");
    painting_ = std::make_unique<imagebuffer>(target_->width, target_->height);
    reference_ = std::make_unique<imagebuffer>(target_->width, target_->height);
    difference_.assign(size_t(target_->count), 0);
}

void tomato2D::render(double) {
    if (!target_) fatal_error(error_owner(), "tomato2D: init() error: imagebuffer not assigned");
    if (!painting_ || painting_->width != target_->width || painting_->height != target_->height)
        fatal_error(error_owner(), "tomato2D: render() error: imagebuffer size differs from init");
    const size_t bytes = size_t(target_->count) * sizeof(uint32_t);
    std::memset(reference_->pixels, 0, bytes);
    std::memset(painting_->pixels, 0, bytes);
    pass(4);
    std::memcpy(reference_->pixels, painting_->pixels, bytes);
    pass(4);
    std::memcpy(reference_->pixels, painting_->pixels, bytes);
    pass(2);
    std::memcpy(target_->pixels, painting_->pixels, bytes);
}

void tomato2D::pass(int a) {
    if (a == 0) a = 1;
    const int32_t c = 2 * a;
    cell_area_ = c * c;
    threshold_ = c * c * 4096;
    const imagebuffer& s = *target_;
    imagebuffer& o = *painting_;
    const int32_t* rows = s.row_offsets;

    // The differences first, in one flat run the compiler can vectorise; the blocks then only add and
    // compare.
    int32_t* diff = difference_.data();
    const uint32_t* sp = s.pixels;
    const uint32_t* rp = reference_->pixels;
    for (int32_t k = 0; k < s.count; ++k) diff[k] = colour_difference(sp[k], rp[k]);

    for (int32_t y = 0; y < s.height - c; y += c - 1) {
        for (int32_t x = 0; x < s.width - c; x += c - 1) {
            int32_t sum = 0, best = -1, best_row = 0, best_offset = 0;
            for (int32_t i = y; i < y + c; ++i) {
                const int32_t* d = diff + rows[i] + x;
                for (int32_t k = 0; k < c; ++k) {
                    sum += d[k];
                    if (d[k] > best) {
                        best = d[k];
                        best_row = i;
                        best_offset = k;
                    }
                }
            }
            if (sum <= threshold_) continue;
            // Columns counted back from the block's right edge, as the painting always placed them.
            const int32_t column = x + c - best_offset;
            if (!(a < column && column + a < o.width - 1 && a < best_row && best_row + a < o.height - 1)) continue;
            const uint32_t colour = s.pixels[rows[best_row] + column];
            for (int32_t i = best_row - a; i < best_row + a; ++i)
                fill_pixels(o.pixels + o.row_offsets[i] + column - a, colour, uint32_t(c));
        }
    }
}

void tomato2D::blur_image(const imagebuffer& source, imagebuffer& destination) {
    // The destination is written through the source's rows: a height that differs would reach past it.
    if (source.width != destination.width || source.height != destination.height)
        fatal_error(error_owner(), "tomato2D::blur_image err: difference in dimensions");
    const int32_t w = source.width, h = source.height;
    for (int32_t y = 1; y < h - 1; ++y) {
        const uint32_t* above = source.pixels + source.row_offsets[y - 1];
        const uint32_t* row = source.pixels + source.row_offsets[y];
        const uint32_t* below = source.pixels + source.row_offsets[y + 1];
        uint32_t* out = destination.pixels + destination.row_offsets[y];
        for (int32_t x = 1; x < w - 1; ++x) {
            uint32_t mixed = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                const uint32_t sum = ((row[x] >> shift) & 0xFF) + ((row[x - 1] >> shift) & 0xFF) +
                                     ((row[x + 1] >> shift) & 0xFF) + ((above[x] >> shift) & 0xFF) +
                                     ((below[x] >> shift) & 0xFF);
                mixed |= (sum / 5) << shift;
            }
            out[x] = (out[x] & 0xFF000000u) | mixed;
        }
    }
}
