#include "display/pixel_blend.h"
#include "fx2d/picture2D.h"
#include "unit/fx2d/texture_fill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr uint32_t kTarget = 0x11223344;  // top byte set, to see who keeps it

struct scene {
    imagebuffer target{32, 24};
    picture2D p;
    scene(int w, int h) {
        fill_texture(p.picture, w, h, [](int x, int y) { return tagged(x, y); });
        p.set_imagebuffer(&target);
        for (int i = 0; i < target.count; ++i) target.pixels[i] = kTarget;
    }
    uint32_t at(int x, int y) const { return target.pixels[y * target.width + x]; }
};

}  // namespace

TEST(picture2D, AddKeyKeepsTenAndNormalisesValues) {
    picture2D p;
    for (int i = 0; i < 11; ++i) p.add_key(float(i) / 10.0f, float(i), 0, 1, 1);
    EXPECT_EQ(p.key_count(), 10);
    EXPECT_EQ(p.key_at(9).x, 9.0f);

    picture2D q;
    q.add_key(1.5f, 0, 0, -2.0f, 0.0f);
    q.add_key(-0.5f, 0, 0, 3.0f, 0.5f);
    EXPECT_EQ(q.key_at(0).time, 1.0f);
    EXPECT_EQ(q.key_at(0).width_scale, 1.0f);
    EXPECT_EQ(q.key_at(0).height_scale, 1.0f);
    EXPECT_EQ(q.key_at(1).time, 0.0f);
    EXPECT_EQ(q.key_at(1).width_scale, 3.0f);
    EXPECT_EQ(q.key_at(1).height_scale, 0.5f);
}

TEST(picture2D, KeyLookup) {
    struct key_row { float time, x, y, ws, hs; };
    struct {
        const char* what;
        std::vector<key_row> keys;
        float u;
        bool scaled;
        bool placed;
        int x, y, w, h;
    } cases[] = {
        {"midway", {{0, 0, 0, 1, 1}, {1, 100, 50, 1, 1}}, 0.5f, false, true, 50, 25, 10, 6},
        {"at a key", {{0, 0, 0, 1, 1}, {0.5f, 40, 8, 1, 1}, {1, 0, 0, 1, 1}}, 0.5f, false, true, 40, 8, 10, 6},
        {"second segment", {{0, 0, 0, 1, 1}, {0.5f, 40, 8, 1, 1}, {1, 0, 0, 1, 1}}, 0.75f, false, true, 20, 4, 10, 6},
        {"one key, ties to even", {{0.3f, 2.5f, 3.5f, 1, 1}}, 0.9f, false, true, 2, 4, 10, 6},
        {"no key", {}, 0.5f, false, false, 0, 0, 0, 0},
        {"scaled needs two keys", {{0, 1, 1, 2, 2}}, 0.5f, true, false, 0, 0, 0, 0},
        {"before the first key", {{0.5f, 100, 0, 1, 1}, {1, 200, 0, 1, 1}}, 0.25f, false, true, 50, 0, 10, 6},
        {"after the last key", {{0, 0, 0, 1, 1}, {0.5f, 100, 0, 1, 1}}, 1.0f, false, true, 200, 0, 10, 6},
        {"equal times before", {{0.5f, 10, 0, 1, 1}, {0.5f, 20, 0, 1, 1}}, 0.25f, false, true, 10, 0, 10, 6},
        {"scaled sizes", {{0, 0, 0, 1, 1}, {1, 0, 0, 3, 2}}, 0.5f, true, true, 0, 0, 20, 9},
    };
    for (const auto& c : cases) {
        picture2D p;
        fill_texture(p.picture, 10, 6, [](int, int) { return 0u; });
        for (const key_row& k : c.keys) p.add_key(k.time, k.x, k.y, k.ws, k.hs);
        picture2D::placement at{};
        ASSERT_EQ(p.place(c.u, c.scaled, at), c.placed) << c.what;
        if (!c.placed) continue;
        EXPECT_EQ(at.x, c.x) << c.what;
        EXPECT_EQ(at.y, c.y) << c.what;
        EXPECT_EQ(at.width, c.w) << c.what;
        EXPECT_EQ(at.height, c.h) << c.what;
    }
}

// Each flag set draws with its own blend, or not at all; the picture sits at (4, 3) in both modes.
TEST(picture2D, FlagsChooseTheRoutine) {
    const uint32_t src = tagged(1, 1);  // the picture's pixel that lands on (5, 4)
    struct { int flags; uint32_t want; } cases[] = {
        {0x46, src},                                   // default: clipped copy
        {0x40, src},                                   // unclipped copy
        {0x20, blend_half(src, kTarget)},              // unclipped half
        {0x24, blend_half(src, kTarget)},              // clipped half
        {0x10, blend_add_bytes(src, kTarget)},         // unclipped add: all four bytes
        {0x14, 0x11000000u | (blend_add_bytes(src, kTarget) & 0xFFFFFFu)},  // clipped add keeps the top byte
        {0x02, kTarget},                               // no blend
        {0x01 | 0x04 | 0x40, src},                     // scaled clipped copy
        {0x01 | 0x40, src},                            // scaled unclipped copy
        {0x01 | 0x04 | 0x10, 0x11000000u | (blend_add_bytes(src, kTarget) & 0xFFFFFFu)},
        {0x01 | 0x04 | 0x20, kTarget},                 // scaled clipped half draws nothing
        {0x01 | 0x10, kTarget},                        // scaled unclipped add draws nothing
        {0x01 | 0x20 | 0x40, kTarget},                 // scaled unclipped with half set draws nothing
    };
    for (const auto& c : cases) {
        scene s(8, 6);
        s.p.add_key(0, 4, 3, 1, 1);
        s.p.add_key(1, 4, 3, 1, 1);
        s.p.set_flags(c.flags);
        s.p.render(0.5);
        EXPECT_EQ(s.at(5, 4), c.want) << "flags 0x" << std::hex << c.flags;
        EXPECT_EQ(s.at(3, 3), kTarget) << "flags 0x" << std::hex << c.flags;  // left of the picture
    }
}

TEST(picture2D, ClippedDrawShowsThePartThatBelongsThere) {
    struct { int x, y; } places[] = {{-10, 0}, {0, -4}, {28, 20}, {-3, -5}, {32, 0}, {0, 24}, {-12, 0}};
    for (auto pl : places) {
        scene s(12, 8);
        s.p.add_key(0, float(pl.x), float(pl.y), 1, 1);
        s.p.render(0.0);
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 32; ++x) {
                const int sx = x - pl.x, sy = y - pl.y;
                const bool inside = sx >= 0 && sx < 12 && sy >= 0 && sy < 8;
                ASSERT_EQ(s.at(x, y), inside ? tagged(sx, sy) : kTarget) << pl.x << "," << pl.y << " at " << x << "," << y;
            }
        }
    }
}

// Unclipped routines are the caller's promise; a picture that breaks it (too large, off the target,
// odd width) is still cut to the target, with the pixels it would have had where it fits.
TEST(picture2D, UnclippedDrawsThatDoNotFitStayInside) {
    struct { int w, h, x, y, flags; } cases[] = {
        {40, 30, -4, -3, 0x40}, {40, 30, 0, 0, 0x10}, {7, 5, 3, 2, 0x40}, {7, 5, 30, 22, 0x20},
        {9, 9, -100000, 5, 0x10}, {9, 9, 5, 1 << 22, 0x40}, {64, 48, -16, -12, 0x20},
    };
    for (const auto& c : cases) {
        scene s(c.w, c.h);
        s.p.add_key(0, float(c.x), float(c.y), 1, 1);
        s.p.set_flags(c.flags);
        s.p.render(0.0);
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 32; ++x) {
                const int sx = x - c.x, sy = y - c.y;
                const bool inside = sx >= 0 && sx < c.w && sy >= 0 && sy < c.h;
                uint32_t want = kTarget;
                if (inside && c.flags == 0x40) want = tagged(sx, sy);
                if (inside && c.flags == 0x20) want = blend_half(tagged(sx, sy), kTarget);
                if (inside && c.flags == 0x10) want = blend_add_bytes(tagged(sx, sy), kTarget);
                ASSERT_EQ(s.at(x, y), want) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
            }
        }
    }
}

// Stretched twice as wide and four times as tall: target pixel (x, y) shows source (sx / 2, sy / 4),
// also when the top edge lies above the target (the first target row shows the row that belongs there).
TEST(picture2D, ScaledDrawPicksNearestSourcePixels) {
    struct { int x, y, flags; } cases[] = {{2, 0, 0x45}, {-5, -7, 0x45}, {20, 15, 0x45}, {-3, -4, 0x41}, {3, 0, 0x41}};
    for (const auto& c : cases) {
        scene s(8, 6);
        s.p.add_key(0, float(c.x), float(c.y), 2, 4);
        s.p.add_key(1, float(c.x), float(c.y), 2, 4);
        s.p.set_flags(c.flags);
        s.p.render(0.5);
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 32; ++x) {
                const int sx = x - c.x, sy = y - c.y;
                const bool inside = sx >= 0 && sx < 16 && sy >= 0 && sy < 24;
                ASSERT_EQ(s.at(x, y), inside ? tagged(sx / 2, sy / 4) : kTarget) << c.x << "," << c.y << " at " << x << "," << y;
            }
        }
    }
}

TEST(picture2D, ScaledDrawShrinksWithoutReadingPastThePicture) {
    scene s(10, 10);
    s.p.add_key(0, 0, 0, 0.3f, 0.3f);  // 3 x 3, step 3.33 source pixels
    s.p.add_key(1, 0, 0, 0.3f, 0.3f);
    s.p.set_flags(0x45);
    s.p.render(0.0);
    const int source_of[3] = {0, 3, 6};  // (k * 218453) >> 16
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(s.at(x, y), tagged(source_of[x], source_of[y]));
    EXPECT_EQ(s.at(3, 0), kTarget);
}

TEST(picture2D, DrawAddSaturatesEveryByte) {
    imagebuffer target(6, 4);
    struct { uint32_t picture, under, want; } cases[] = {
        {0xFFFFFFFF, 0x80FFFFFF, 0xFFFFFFFF},
        {0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF},
        {0x01102030, 0x02F0E0D0, 0x03FFFFFF},
    };
    for (const auto& c : cases) {
        picture2D p;
        fill_texture(p.picture, 3, 2, [&](int, int) { return c.picture; });
        for (int i = 0; i < target.count; ++i) target.pixels[i] = c.under;
        p.draw_add(2, 1, target);
        EXPECT_EQ(target.pixels[1 * 6 + 2], c.want);
        EXPECT_EQ(target.pixels[2 * 6 + 4], c.want);
        EXPECT_EQ(target.pixels[1 * 6 + 1], c.under);
        EXPECT_EQ(target.pixels[3 * 6 + 2], c.under);
    }
    picture2D p;
    fill_texture(p.picture, 5, 3, [](int, int) { return 0x00FFFFFFu; });
    for (int i = 0; i < target.count; ++i) target.pixels[i] = 0;
    p.draw_add(4, 3, target);  // hangs over the right and bottom edges
    EXPECT_EQ(target.pixels[3 * 6 + 5], 0x00FFFFFFu);
    EXPECT_EQ(target.pixels[3 * 6 + 3], 0u);
}

// Keys from outside data may hold anything: far, huge or not-a-number positions and scales draw
// nothing or a clipped part, never outside the target.
TEST(picture2D, WildKeysStayInside) {
    const float nan = std::nanf(""), big = 1e30f;
    struct { float x, y, ws, hs; int flags; bool draws; } cases[] = {
        {nan, 0, 1, 1, 0x46, false}, {0, nan, 1, 1, 0x46, false}, {big, 0, 1, 1, 0x46, false},
        {-big, -big, 1, 1, 0x10, false}, {0, 0, big, big, 0x45, true}, {0, 0, nan, 2, 0x45, true},
        {-5, -5, 1e6f, 3, 0x41, true}, {3, 3, 1e-6f, 1e-6f, 0x45, false},
    };
    for (const auto& c : cases) {
        scene s(8, 6);
        s.p.add_key(0, c.x, c.y, c.ws, c.hs);
        s.p.add_key(1, c.x, c.y, c.ws, c.hs);
        s.p.set_flags(c.flags);
        s.p.render(0.5);
        int changed = 0;
        for (int i = 0; i < s.target.count; ++i) changed += s.target.pixels[i] != kTarget;
        EXPECT_EQ(changed > 0, c.draws) << c.x << "," << c.y << " scales " << c.ws << "," << c.hs;
    }
}
