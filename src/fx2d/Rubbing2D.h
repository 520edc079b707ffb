#pragma once
#include "fx2d/effect.h"

#include <cstdint>
#include <vector>

// A black-and-white rubbing of the target, written into a second imagebuffer of the same size: a pixel
// is white where it is at least as bright as the mean of its 11 x 11 neighbourhood (cut to the
// picture), black elsewhere. Brightness is red + green + blue; the output's top bytes are kept. The
// target is only read; t is not used.
class Rubbing2D : public effect {
public:
    static constexpr int reach = 5;  // the neighbourhood runs 5 pixels each way

    // Fails when given null.
    load_failure set_imageout(imagebuffer* out);
    // Fails without a target or an imageout, or when the imageout's size differs from the target's.
    load_failure init() override;
    // The same tests as init, then the threshold.
    void render(double t) override;

private:
    imagebuffer* imageout_ = nullptr;
    // Work rows made at init: every pixel's brightness, and the column sums of one window of rows.
    std::vector<uint16_t> brightness_;
    std::vector<int32_t> column_sums_;

    // The message of init's failure, or null.
    const char* buffers_missing() const;
};
