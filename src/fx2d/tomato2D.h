#pragma once
#include "fx2d/effect.h"

#include <cstdint>
#include <memory>
#include <vector>

// Repaints the target as a quick painting of flat square dabs: from black, block by block, wherever
// the painting differs too much from the picture a square of the picture's colour goes near the point
// of greatest difference. Two passes with 8-pixel squares and one with 4-pixel squares; the painting
// then replaces the target. Every frame starts from black; t is not used.
class tomato2D : public effect {
public:
    // Fails without a target; makes the painting at the target's size.
    load_failure init() override;
    // Draws nothing when the target's size is no longer the one init saw.
    void render(double t) override;

    // Five-point blur (centre, left, right, above, below; a whole-number fifth of each colour byte)
    // of the source's inner pixels into the destination, whose border and top bytes are left alone.
    // Fails when the two sizes differ.
    static load_failure blur_image(const imagebuffer& source, imagebuffer& destination);

    // One refining pass with squares of side 2a (a = 0 counts as 1): blocks of the target that differ
    // too much from the painting as it stands before the pass get a square in it. After init the
    // painting is black.
    void pass(int a);
    const imagebuffer& painting() const { return *painting_; }
    int cell_area() const { return cell_area_; }
    int threshold() const { return threshold_; }

private:
    std::unique_ptr<imagebuffer> painting_;
    int cell_area_ = 0;
    int threshold_ = 0;
    // The reference: each pixel's difference from the painting as it stood before the current pass.
    std::vector<int32_t> difference_;
};

// Squared distance of two pixels' colour bytes, 0 ... 195075; the top bytes are not compared.
inline int32_t colour_difference(uint32_t a, uint32_t b) {
    const int32_t dr = int32_t((a >> 16) & 0xFF) - int32_t((b >> 16) & 0xFF);
    const int32_t dg = int32_t((a >> 8) & 0xFF) - int32_t((b >> 8) & 0xFF);
    const int32_t db = int32_t(a & 0xFF) - int32_t(b & 0xFF);
    return dr * dr + dg * dg + db * db;
}
