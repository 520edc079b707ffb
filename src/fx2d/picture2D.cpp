/*
 * Moves one picture along keyed positions over the effect's window and draws it with a blend
 * chosen by the flags. place turns a window position into a placement. draw_keyed checks the
 * picture fields and the keys, then picks the scaled or unscaled blit. render maps the flag bits
 * to a blend type.
 */
#include "fx2d/picture2D.h"

#include "fx2d/picture_blits.h"
#include "fx2d/rounding.h"

#include <algorithm>

void picture2D::add_key(float time, float x, float y, float width_scale, float height_scale) {
    // Keys past the tenth are dropped.
    if (key_count_ >= max_keys) return;
    key& k = keys_[key_count_++];
    k.time = std::clamp(time, 0.0f, 1.0f);
    k.x = x;
    k.y = y;
    k.width_scale = width_scale > 0.0f ? width_scale : 1.0f;
    k.height_scale = height_scale > 0.0f ? height_scale : 1.0f;
}

bool picture2D::place(float u, bool scaled_size, placement& out) const {
    out.width = picture.width;
    out.height = picture.height;
    // Unscaled drawing needs one key and scaled drawing needs two; the size stays the picture's
    // own unless scaled.
    if (key_count_ < (scaled_size ? 2 : 1)) return false;
    if (key_count_ == 1) {
        out.x = round_coordinate(keys_[0].x);
        out.y = round_coordinate(keys_[0].y);
        return true;
    }
    // d becomes the first key whose time is not below u. Clamping d to 1 ... key_count_ - 1 picks
    // the segment from key d - 1 to key d, so f can fall outside 0 ... 1. With keys at 0 and 0.5
    // and u = 0.75, d reaches 2, is clamped to 1, and f = 1.5.
    int d = 0;
    while (d < key_count_ && keys_[d].time < u) ++d;
    if (d == 0) d = 1;
    // Past the last key the picture keeps moving along the last segment, as it does before the first.
    if (d == key_count_) d = key_count_ - 1;
    const key& a = keys_[d - 1];
    const key& b = keys_[d];
    // Two keys at one time: the later one holds once u is past that time.
    const float f = b.time != a.time ? (u - a.time) / (b.time - a.time) : (u > a.time ? 1.0f : 0.0f);
    const float g = 1.0f - f;
    out.x = round_coordinate(g * a.x + f * b.x);
    out.y = round_coordinate(g * a.y + f * b.y);
    if (scaled_size) {
        // The scales are blended like the position and then multiply the picture's own size.
        out.width = round_coordinate((g * a.width_scale + f * b.width_scale) * float(picture.width));
        out.height = round_coordinate((g * a.height_scale + f * b.height_scale) * float(picture.height));
    }
    return true;
}

namespace {

template <class Blend>
void draw_keyed(const picture2D& p, float u, bool scaled_size, imagebuffer& target) {
    picture2D::placement at{};
    const pixel_view src = picture_view(p.picture.pixels, p.picture.width, p.picture.height, p.picture.count);
    if (!src.pixels || !p.place(u, scaled_size, at)) return;
    if (scaled_size)
        blit_scaled<Blend>(src, at.x, at.y, at.width, at.height, target.view());
    else
        blit_unscaled<Blend>(src, at.x, at.y, target.view());
}

}  // namespace

void picture2D::render(double t) {
    if (!target_) return;
    // u runs from 0 at start_ to 1 at end_ and is not clamped.
    const float u = float((t - start_) / (end_ - start_));
    const bool is_scaled = flags_ & scaled;
    const bool is_clipped = flags_ & clipped;
    // Every placement is cut to the target; the unclipped routines differ from the clipped ones only
    // in their additive blend, which saturates the top byte too.
    if (!is_scaled) {
        // Unscaled, add is tried before half and half before copy. Scaled, add draws only when
        // clipped, and copy only while half (and, unclipped, add) are clear. The default flags
        // 0x46 give an unscaled copy.
        if (flags_ & add) {
            if (is_clipped)
                draw_keyed<add_colour_blend>(*this, u, false, *target_);
            else
                draw_keyed<add_bytes_blend>(*this, u, false, *target_);
        } else if (flags_ & half) {
            draw_keyed<half_blend>(*this, u, false, *target_);
        } else if (flags_ & copy) {
            draw_keyed<copy_blend>(*this, u, false, *target_);
        }
    } else if (is_clipped) {
        if (flags_ & add)
            draw_keyed<add_colour_blend>(*this, u, true, *target_);
        else if (!(flags_ & half) && (flags_ & copy))
            draw_keyed<copy_blend>(*this, u, true, *target_);
    } else if (!(flags_ & (add | half)) && (flags_ & copy)) {
        draw_keyed<copy_blend>(*this, u, true, *target_);
    }
}

void picture2D::draw_add(int x, int y, imagebuffer& target) const {
    const pixel_view src = picture_view(picture.pixels, picture.width, picture.height, picture.count);
    // Ignores the keys and flags, and draws nothing when the picture fields do not describe a
    // whole picture.
    if (src.pixels) blit_unscaled<add_bytes_blend>(src, x, y, target.view());
}
