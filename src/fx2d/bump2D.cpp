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
}

void bump2D::render(double) {
    // init has checked these; a height map or light map swapped afterwards draws nothing.
    if (!target_ || heightmap.width != target_->width || heightmap.height != target_->height ||
        !heightmap.pixels || !lightmap.pixels || lightmap.width < target_->width ||
        lightmap.height > target_->height || lightmap.height <= 0)
        return;
    const int32_t w = target_->width;
    const int32_t last_row = target_->height - 68;
    const int32_t max_u = lightmap.width - 1, max_v = lightmap.height - 1;
    const uint32_t* light = lightmap.pixels;
    const int32_t* rows = target_->row_offsets;
    for (int32_t i = first_row; i <= last_row; ++i) {
        const uint32_t* s = heightmap.pixels + rows[i];
        const uint32_t* above = s - w;
        const uint32_t* below = s + w;
        uint32_t* p = target_->pixels + rows[i] + 1;
        for (int32_t j = 0; j < w; ++j) {
            const int gx = height_of(s[j + 1]) - height_of(s[j - 1]);
            const int gy = height_of(below[j]) - height_of(above[j]);
            const int u = std::clamp(2 * gx + j, 0, max_u);
            const int v = std::clamp(2 * gy + i, 0, max_v);
            p[j] = blend_add(light[rows[v] + u], s[j + 1]);
        }
    }
}
