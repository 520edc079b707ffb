#pragma once
#include "base/simd_form.h"
#include "display/texture.h"
#include "fx2d/effect.h"

#include <cstdint>
#include <vector>

// Lights an image as a relief: the red + green of each height-map pixel is its height, the local
// slope shifts a lookup into the light map, and the light is added to the height map's own pixel.
// Rows 34 ... height - 68 of the target are written; t is not used.
class bump2D : public effect {
public:
    static constexpr int first_row = 34;
    static constexpr int rows_left_below = 67;  // the last row written is height - 68
    static constexpr int max_side = 16384;      // lookups are worked out in 16 bits

    // The failure names the file when it cannot be read.
    load_failure load_heightmap(const char* file);
    // The height map shares the texture's pixels.
    void set_heightmap_texture(const texture& source);
    // The height map borrows the buffer's pixels and so follows whatever is later drawn into it.
    void set_heightmap_buffer(imagebuffer& source);
    load_failure load_lightmap(const char* file);

    // Fails unless the height map has the target's size (and is not the target), the light map, which
    // is indexed with the target's row width, is at least as wide as the target and no taller, and the
    // target is at most max_side wide and tall.
    load_failure init() override;
    void render(double t) override;

    texture heightmap;
    texture lightmap;

    // The instruction set of the rows, chosen by init; every form draws the same pixels.
    simd_form form() const { return form_; }
    void set_form(simd_form form) { form_ = simd_form_runs(form) ? form : simd_form::sse2; }

private:
    // Work rows made at init: the heights of the rows the slopes read, one row of light indices and
    // one of the light looked up.
    std::vector<int16_t> heights_;
    std::vector<int32_t> light_index_;
    std::vector<uint32_t> light_row_;
    simd_form form_ = simd_form::sse2;
};
