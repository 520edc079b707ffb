#pragma once
#include <cstdint>
#include <vector>

class imagebuffer;

// A picture in 8-bit YUV 4:2:0, as H.264 encoders and players take it: three planes with their strides.
struct yuv420_planes {
    uint8_t* y;
    int32_t y_stride;
    uint8_t* u;
    uint8_t* v;
    int32_t uv_stride;
};

// Turns 0x00RRGGBB pictures into YUV 4:2:0 with BT.601 weights in limited range, each pixel enlarged to
// scale x scale (nearest neighbour: the pixels stay sharp). Chroma is the mean of each 2 x 2 block of the
// enlarged picture, so from scale 2 on every pixel keeps its own colour.
class yuv_converter {
public:
    yuv_converter(int32_t width, int32_t height, int32_t scale);

    int32_t width() const { return width_ * scale_; }  // of the enlarged picture
    int32_t height() const { return height_ * scale_; }

    // picture is width x height as given at construction; out holds the enlarged size.
    void convert(const imagebuffer& picture, const yuv420_planes& out) const;

private:
    void convert_full_size(const imagebuffer& picture, const yuv420_planes& out) const;
    void convert_enlarged(const imagebuffer& picture, const yuv420_planes& out) const;

    int32_t width_, height_, scale_;
    // For each column and row of the enlarged picture, rounded up to whole chroma blocks, its source.
    std::vector<int32_t> source_column_;
    std::vector<int32_t> source_row_;
};
