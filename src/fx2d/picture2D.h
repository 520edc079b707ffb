#pragma once
#include "display/texture.h"
#include "fx2d/effect.h"

// One picture on the target: its position (and in scaled mode its size) follows up to ten keys over
// the effect's window, and it is copied, mixed 50/50 or added onto the target.
class picture2D : public effect {
public:
    struct key {
        float time = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
        float width_scale = 1.0f;
        float height_scale = 1.0f;
    };

    // Flag bits; 0x02 is set by default and means nothing.
    static constexpr int scaled = 0x01;
    static constexpr int clipped = 0x04;
    static constexpr int add = 0x10;
    static constexpr int half = 0x20;
    static constexpr int copy = 0x40;
    static constexpr int max_keys = 10;

    // Where and how large the picture is drawn at one moment of the window.
    struct placement {
        int32_t x, y, width, height;
    };

    // Appends a key while fewer than ten are stored. time is clamped to [0, 1]; a scale that is not
    // > 0 becomes 1. Keys are expected in increasing time.
    void add_key(float time, float x, float y, float width_scale, float height_scale);
    void set_flags(int flags) { flags_ = flags; }
    int flags() const { return flags_; }
    int key_count() const { return key_count_; }
    const key& key_at(int i) const { return keys_[i]; }

    // The placement at window position u; false when the keys cannot place the picture (no key; for
    // scaled drawing fewer than two).
    bool place(float u, bool scaled_size, placement& out) const;

    void render(double t) override;

    // Additive draw with the top-left corner at (x, y); every byte, the top one included, saturates.
    void draw_add(int x, int y, imagebuffer& target) const;

    texture picture;  // loaded by the caller with texture::load

private:
    key keys_[max_keys];
    int key_count_ = 0;
    int flags_ = 0x46;
};
