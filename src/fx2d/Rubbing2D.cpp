#include "fx2d/Rubbing2D.h"

#include <algorithm>

load_failure Rubbing2D::set_imageout(imagebuffer* out) {
    if (!out) return {"Rubbing2D: set_imageout is NULL"};
    imageout_ = out;
    return {};
}

const char* Rubbing2D::buffers_missing() const {
    if (!target_) return "Rubbing2D: imagebuffer is NULL";
    if (!imageout_) return "Rubbing2D: imageout is NULL";
    // The imageout is written through the target's row offsets.
    if (imageout_->width != target_->width || imageout_->height != target_->height)
        return "Rubbing2D: imageout and imagebuffer dimensions mismatching";
    return nullptr;
}

load_failure Rubbing2D::init() {
    if (const char* missing = buffers_missing()) return {missing};
    brightness_.assign(size_t(target_->count), 0);
    column_sums_.assign(size_t(target_->width), 0);
    return {};
}

// Every window sum is the same whole-number sum the 121 reads would give; running sums just reach it
// with a few adds per pixel: column sums over the window's rows, slid along each row.
void Rubbing2D::render(double) {
    if (buffers_missing()) return;
    const int32_t w = target_->width, h = target_->height;
    if (brightness_.size() != size_t(target_->count) || column_sums_.size() != size_t(w)) return;
    const uint32_t* in = target_->pixels;
    uint16_t* bright = brightness_.data();
    for (int32_t k = 0; k < target_->count; ++k) {
        const uint32_t p = in[k];
        bright[k] = uint16_t(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
    }

    int32_t* sums = column_sums_.data();
    std::fill(sums, sums + w, 0);
    auto add_row = [&](int32_t r, int32_t sign) {
        const uint16_t* b = bright + target_->row_offsets[r];
        for (int32_t j = 0; j < w; ++j) sums[j] += sign * b[j];
    };
    for (int32_t r = 0; r < std::min(reach, h); ++r) add_row(r, 1);

    uint32_t* out = imageout_->pixels;
    for (int32_t i = 0; i < h; ++i) {
        if (i + reach < h) add_row(i + reach, 1);
        if (i - reach - 1 >= 0) add_row(i - reach - 1, -1);
        const int32_t rows_in = std::min(i + reach, h - 1) - std::max(i - reach, 0) + 1;

        const uint16_t* b = bright + target_->row_offsets[i];
        uint32_t* o = out + target_->row_offsets[i];
        int32_t sum = 0;
        for (int32_t j = 0; j < std::min(reach, w); ++j) sum += sums[j];
        for (int32_t j = 0; j < w; ++j) {
            if (j + reach < w) sum += sums[j + reach];
            if (j - reach - 1 >= 0) sum -= sums[j - reach - 1];
            const int32_t n = rows_in * (std::min(j + reach, w - 1) - std::max(j - reach, 0) + 1);
            // b >= sum / n (whole-number division) exactly when sum < (b + 1) x n.
            const bool white = sum < (int32_t(b[j]) + 1) * n;
            o[j] = (o[j] & 0xFF000000u) | (white ? 0xFFFFFFu : 0u);
        }
    }
}
