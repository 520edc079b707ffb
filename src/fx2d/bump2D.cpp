#include "fx2d/bump2D.h"

#include "app/fatal_error.h"
#include "fx2d/blend.h"

#include <algorithm>

namespace {

// Height of a pixel: red + green, 0 ... 510.
inline int height_of(uint32_t p) { return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF); }

void borrow(texture& into, uint32_t* pixels, int32_t width, int32_t height, const pixel_view& view) {
    into.width = width;
    into.height = height;
    into.count = width * height;
    into.pixels = pixels;
    into.data = reinterpret_cast<uint8_t*>(pixels);
    into.format = 2;
    into.view = view;
}

}  // namespace

void bump2D::load_heightmap(const char* file) {
    if (heightmap.load(file, 2) != 0) fatal_error(error_owner(), "bump2D: heightmap file not found!");
}

void bump2D::set_heightmap_texture(const texture& source) {
    borrow(heightmap, source.pixels, source.width, source.height, source.view);
}

void bump2D::set_heightmap_buffer(imagebuffer& source) {
    borrow(heightmap, source.pixels, source.width, source.height, source.view());
}

void bump2D::load_lightmap(const char* file) {
    if (lightmap.load(file, 2) != 0) fatal_error(error_owner(), "bump2D: lightmap file not found!");
}

void bump2D::init() {
    if (!target_) fatal_error(error_owner(), "bump2D: init() error: imagebuffer not assigned");
    if (!heightmap.pixels || heightmap.width != target_->width || heightmap.height != target_->height)
        fatal_error(error_owner(), "bump error: dimensioni diverse di heightmap e imagebuffer");
    if (!lightmap.pixels || lightmap.width < target_->width)
        fatal_error(error_owner(), "bump2D: init() error: lightmap narrower than the imagebuffer");
    if (lightmap.height > target_->height)
        fatal_error(error_owner(), "bump2D: init() error: lightmap taller than the imagebuffer");
    if (target_->width > max_side || target_->height > max_side)
        fatal_error(error_owner(), "bump2D: init() error: imagebuffer wider or taller than 16384 pixels");
    if (heightmap.pixels == target_->pixels)
        fatal_error(error_owner(), "bump2D: init() error: heightmap is the target imagebuffer");
    const int32_t rows = target_->height - rows_left_below - first_row;
    if (rows > 0) {
        heights_.assign(size_t(rows + 2) * size_t(target_->width), 0);
        light_index_.assign(size_t(target_->width), 0);
        light_row_.assign(size_t(target_->width), 0);
    }
}

void bump2D::render(double) {
    const int32_t w = target_ ? target_->width : 0;
    const int32_t last_row = target_ ? target_->height - rows_left_below - 1 : 0;
    // Nothing to draw, or maps changed since init in a way it would have refused.
    if (last_row < first_row || w > max_side || target_->height > max_side || !heightmap.pixels ||
        heightmap.width != w || heightmap.height != target_->height || !lightmap.pixels ||
        lightmap.width < w || lightmap.height > target_->height || lightmap.height <= 0 ||
        heights_.size() != size_t(last_row - first_row + 3) * size_t(w))
        return;
    const int32_t* rows = target_->row_offsets;

    // Heights of the rows the slopes read (first_row - 1 ... last_row + 1), in one flat pass.
    const uint32_t* source = heightmap.pixels + rows[first_row - 1];
    int16_t* heights = heights_.data();
    for (size_t k = 0; k < heights_.size(); ++k) heights[k] = int16_t(height_of(source[k]));

    const int16_t max_u = int16_t(std::min(lightmap.width, 32767) - 1), max_v = int16_t(lightmap.height - 1);
    const int16_t w16 = int16_t(w);
    const uint32_t* light = lightmap.pixels;
    int32_t* index = light_index_.data();
    uint32_t* lit = light_row_.data();
    for (int32_t i = first_row; i <= last_row; ++i) {
        // Flat indexing: column -1 is the last pixel of the row above, column w the first of the next.
        const int16_t* h = heights + size_t(i - first_row + 1) * size_t(w);
        // Sixteen bits hold every value here (slopes within +-1020, positions below 32768), which lets
        // the compiler work eight pixels per step.
        for (int32_t j = 0; j < w; ++j) {
            const int16_t u = int16_t(std::clamp(int16_t(2 * (h[j + 1] - h[j - 1]) + j), int16_t(0), max_u));
            const int16_t v = int16_t(std::clamp(int16_t(2 * (h[j + w] - h[j - w]) + i), int16_t(0), max_v));
            index[j] = int32_t(v) * w16 + int32_t(u);
        }
        // The lookups alone, then the blend as a plain run the compiler does four pixels at a time.
        for (int32_t j = 0; j < w; ++j) lit[j] = light[index[j]];
        const uint32_t* s = heightmap.pixels + rows[i] + 1;
        uint32_t* p = target_->pixels + rows[i] + 1;
        for (int32_t j = 0; j < w; ++j) p[j] = blend_add(lit[j], s[j]);
    }
}
