/*
 * Shows a picture in two stages of the effect's window. Up to split_, rotating outlines of its
 * rectangle are added onto the target. After split_, the picture is copied around (x_, y_),
 * replaced by a grey fill near the start and end of that stage. set_geometry takes the corners
 * from the picture's size, so the picture must be loaded first; set_parameteres loads it and then
 * calls set_geometry.
 */
#include "fx2d/quadro2D.h"

#include "display/pixels.h"
#include "fx2d/line_add.h"
#include "fx2d/picture_blits.h"
#include "fx2d/rounding.h"

load_failure quadro2D::set_parameteres(const char* file, int x, int y, int angle, int trail, float split, int reverse) {
    // The geometry is set even when loading fails, and the failure is returned.
    load_failure failure = picture.load(file, 2, "quadro2D set_parameteres: picture file not found!");
    set_geometry(x, y, angle, trail, split, reverse);
    return failure;
}

void quadro2D::set_geometry(int x, int y, int angle, int trail, float split, int reverse) {
    x_ = x;
    y_ = y;
    angle_ = angle;
    trail_ = trail;
    split_ = split;
    reverse_ = reverse;
    const float half_w = float(picture.width) * 0.5f, half_h = float(picture.height) * 0.5f;
    // The corners go round the rectangle in order, so each corner and the next form one edge.
    const float xs[4] = {-half_w, half_w, half_w, -half_w};
    const float ys[4] = {half_h, half_h, -half_h, -half_h};
    for (int k = 0; k < 4; ++k) {
        corner_x_[k] = xs[k];
        corner_y_[k] = ys[k];
    }
}

load_failure quadro2D::init() {
    if (!target_) return {"quadro2D: init() error: imagebuffer not assigned"};
    return {};
}

void quadro2D::render(double t) {
    if (!target_) return;
    const float s = float((t - start_) / (end_ - start_));
    if (s > split_) {
        draw_picture_phase(s);
        return;
    }
    for_each_outline(s / split_, trail_, [this](float p, int level) { draw_outline(p, level); });
}

void quadro2D::draw_outline(float p, int level) {
    // The angle is in degrees and scales with 1 - p, so the outline turns back to rest at p = 1;
    // the constant is pi / 180.
    double theta = double(float(angle_) * (1.0f - p)) * 0.017453292519943295;
    if (reverse_) theta = -theta;
    const float c = float(std::cos(theta));
    const float s = float(std::sin(theta));
    for (int k = 0; k < 4; ++k) {
        rotated_x[k] = c * corner_x_[k] + s * corner_y_[k] + float(x_);
        rotated_y[k] = c * corner_y_[k] - s * corner_x_[k] + float(y_);
    }
    for (int k = 0; k < 4; ++k) {
        // Corner 3 joins back to corner 0, closing the outline.
        const int n = (k + 1) & 3;
        draw_line_add(rotated_x[k], rotated_y[k], rotated_x[n], rotated_y[n], level, level, level, *target_);
    }
}

int quadro2D::fill_level(float p) {
    // Single-precision constants on purpose: at p = 1 the product truncates to 254.
    if (p < 0.025f) return truncate_coordinate((p - 0.025f) * 40.0f * 255.0f) & 0xFF;
    if (p > 0.975f) return truncate_coordinate((p - 0.975f) * 40.0f * 255.0f) & 0xFF;
    // Between the two edges, -1 asks for the plain copy.
    return -1;
}

void quadro2D::draw_picture_phase(float s) {
    // Maps s from split_ ... 1 onto 0 ... 1; for example, split_ 0.5 and s 0.75 give p 0.5.
    const float p = float(double(s - split_) / (1.0 - double(split_)));
    const pixel_view src = picture_view(picture.pixels, picture.width, picture.height, picture.count);
    if (!src.pixels) return;
    // Placed around the centre and cut to the target, so a picture that does not fit stays inside.
    const int64_t left = int64_t(x_) - picture.width / 2;
    const int64_t top = int64_t(y_) - picture.height / 2;
    const pixel_view dst = target_->view();
    const int level = fill_level(p);
    if (level < 0) {
        blit_unscaled<copy_blend>(src, left, top, dst);
        return;
    }
    const clipped_run cols = clip_run(left, picture.width, dst.width);
    const clipped_run rows = clip_run(top, picture.height, dst.height);
    // The grey fill covers the same clipped rectangle that the copy would cover.
    const uint32_t grey = uint32_t(level) * 0x010101u;
    for (int32_t r = 0; r < rows.count; ++r)
        fill_pixels(dst.pixels + dst.row_offsets[rows.start + r] + cols.start, grey, uint32_t(cols.count));
}
