#include "fx2d/zblur.h"

#include "fx2d/blur_mix.h"

namespace {

// Entry i is the input coordinate read for target coordinate i: from `first`, one further for every
// zoom steps of the target, so the input is read zoom times as slowly. `scale` makes row offsets.
void make_map(std::vector<int32_t>& map, int32_t first, float zoom, int32_t scale) {
    float acc = 0.0f;
    int32_t x = first;
    for (int32_t& entry : map) {
        entry = x * scale;
        acc = acc + 1.0f;
        if (acc >= zoom) {
            acc = acc - zoom;
            ++x;
        }
    }
}

}  // namespace

const char* zblur::buffers_missing() const {
    if (!target_) return "zblur: init() error: imagebuffer not assigned";
    if (!input_) return "zblur: input buffer not setted";
    if (input_->width != target_->width || input_->height != target_->height)
        return "zblur: input and output buffer dimensions mismatching";
    return nullptr;
}

load_failure zblur::init() {
    zoom_ = 1.01f;
    if (const char* missing = buffers_missing()) return {missing};
    column_map_.assign(size_t(target_->width), 0);
    row_map_.assign(size_t(target_->height), 0);
    make_maps();
    return {};
}

void zblur::make_maps() {
    const float k = (1.0f / zoom_) * (zoom_ - 1.0f);
    const int32_t w = target_->width, h = target_->height;
    make_map(column_map_, int32_t(float(w) * k * 0.5f), zoom_, 1);
    make_map(row_map_, int32_t(float(h) * k * 0.5f), zoom_, w);
}

void zblur::render(double) {
    if (buffers_missing()) return;
    // The maps are sized by init; a target of another size since then would read past them.
    if (column_map_.size() != size_t(target_->width) || row_map_.size() != size_t(target_->height)) return;
    make_maps();
    const int32_t w = target_->width, h = target_->height;
    const int32_t* columns = column_map_.data();
    const uint32_t* in = input_->pixels;
    for (int32_t r = 0; r < h; ++r) {
        uint32_t* row = target_->pixels + target_->row_offsets[r];
        const uint32_t* source = in + row_map_[size_t(r)];
        for (int32_t c = 0; c < w; ++c) row[c] = blur_mix(row[c], source[columns[c]]);
    }
}
