#pragma once
#include "fx2d/effect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A zoom trail: every target pixel is mixed with the input imagebuffer magnified slightly about its
// centre. With the previous frame as input, bright things leave trails growing outward. t is not used.
class zblur : public effect {
public:
    void set_imagein(imagebuffer* input) { input_ = input; }
    // Sets the zoom to 1.01; fails without a target or an input, or when their sizes differ.
    load_failure init() override;
    // Draws nothing when the input has gone or no longer matches the target.
    void render(double t) override;

    float zoom() const { return zoom_; }
    // Where render reads column c and row r of the input.
    int32_t source_column(int32_t c) const { return column_map_[size_t(c)]; }
    int32_t source_row(int32_t r) const { return row_map_[size_t(r)] / target_->width; }

private:
    imagebuffer* input_ = nullptr;
    float zoom_ = 1.0f;
    std::vector<int32_t> column_map_;
    std::vector<int32_t> row_map_;  // row offsets in the input

    // The message of init's failure, or null.
    const char* buffers_missing() const;
    void make_maps();
};
