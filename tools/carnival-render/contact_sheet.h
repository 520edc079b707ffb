#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "display/imagebuffer.h"

// One picture holding many frames as half-size tiles, each with its name under it in the 8x8 font,
// four to a row, under a title line.
class contact_sheet {
public:
    static constexpr int32_t columns = 4;

    contact_sheet(int32_t tiles, int32_t frame_width, int32_t frame_height, std::string_view title);
    // Places frame (frame_width x frame_height) as tile number index, labelled.
    void place(int32_t index, const imagebuffer& frame, std::string_view label);
    const imagebuffer& picture() const { return *sheet_; }

private:
    int32_t tile_width_, tile_height_;
    std::unique_ptr<imagebuffer> sheet_;
};

// Writes text in the 8x8 font with its top-left corner at (x, y), clipped to the picture. Small
// letters take the font's small glyphs and '_' is drawn as a low bar, which the font lacks.
void draw_label(imagebuffer& picture, int32_t x, int32_t y, std::string_view text, uint32_t colour);
