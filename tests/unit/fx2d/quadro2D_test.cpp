/*
 * Checks quadro2D's phases against exact values. for_each_outline yields the trail of outline
 * positions and grey levels, and fill_level maps a position to a box level. draw_outline leaves
 * its four turned corners in rotated_x and rotated_y. render draws the outline phase up to the
 * split and the picture phase after it. Pictures come from fill_texture, so only the missing-file
 * case touches a file.
 */
#include "fx2d/quadro2D.h"
#include "support/failure_text.h"
#include "unit/fx2d/texture_fill.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using outline = std::pair<float, int>;

// Records each (position, level) call of for_each_outline in call order, so a whole trail compares
// at once.
std::vector<outline> outlines(float v, int trail) {
    std::vector<outline> out;
    for_each_outline(v, trail, [&](float p, int level) { out.emplace_back(p, level); });
    return out;
}

}  // namespace

TEST(quadro2D, TrailParametersAndLevels) {
    // As the cases show, a trail lists up to half the trail count of earlier positions on a 1 /
    // trail grid. Their levels rise in equal truncated steps (255 / 4 = 63 gives 0, 63, 126, 189),
    // and the trail ends on v at 255.
    struct { float v; int trail; std::vector<outline> want; } cases[] = {
        {0.6f, 8, {{0.125f, 0}, {0.25f, 63}, {0.375f, 126}, {0.5f, 189}, {0.6f, 255}}},
        {0.2f, 8, {{0.0f, 0}, {0.125f, 127}, {0.2f, 255}}},
        {0.0f, 8, {{0.0f, 0}, {0.0f, 255}}},
        {1.0f, 8, {{0.5f, 0}, {0.625f, 63}, {0.75f, 126}, {0.875f, 189}, {1.0f, 255}}},
        {0.5f, 1, {{0.0f, 0}, {0.5f, 255}}},  // half is at least 1
        {-0.3f, 8, {{-0.3f, 255}}},           // a negative count leaves no trail
    };
    for (const auto& c : cases) EXPECT_EQ(outlines(c.v, c.trail), c.want) << "v " << c.v << " trail " << c.trail;
}

TEST(quadro2D, FillLevels) {
    // -1 means no box. Only positions under 0.025 or over 0.975 get a level, and both bounds
    // themselves give -1.
    struct { float p; int level; } cases[] = {
        {0.0f, 1}, {0.0125f, 129}, {0.02499f, 0}, {0.025f, -1}, {0.5f, -1},
        {0.975f, -1}, {0.9875f, 127}, {1.0f, 254},
    };
    for (auto c : cases) EXPECT_EQ(quadro2D::fill_level(c.p), c.level) << "p " << c.p;
}

TEST(quadro2D, OutlineCornersTurnIntoThePicturesBorder) {
    // At p = 1 and 45 degrees, the corners trace the 10 x 8 picture's border around (50, 30). At p
    // = 0 and 90 degrees they span 8 across and 10 down, and reverse 1 gives the corners in the
    // other turning order.
    struct { float p; int angle, reverse; float x[4], y[4]; } cases[] = {
        {1.0f, 45, 0, {45, 55, 55, 45}, {34, 34, 26, 26}},   // on the border: centre (50, 30), 10 x 8
        {0.0f, 90, 0, {54, 54, 46, 46}, {35, 25, 25, 35}},   // turned a quarter
        {0.0f, 90, 1, {46, 46, 54, 54}, {25, 35, 35, 25}},   // the other way
    };
    for (const auto& c : cases) {
        imagebuffer b(100, 60);
        b.clear(0);
        quadro2D q;
        fill_texture(q.picture, 10, 8, [](int, int) { return 0u; });
        q.set_geometry(50, 30, c.angle, 8, 0.1f, c.reverse);
        q.set_imagebuffer(&b);
        q.draw_outline(c.p, 255);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(q.rotated_x[k], c.x[k], 1e-4) << "corner " << k;
            EXPECT_NEAR(q.rotated_y[k], c.y[k], 1e-4) << "corner " << k;
        }
    }
}

// Outline phase up to s = split (inclusive), then the picture phase: boxes and the picture itself,
// placed with its top-left at (x - W/2, y - H/2).
TEST(quadro2D, PhasesByWindowPosition) {
    // t = 0.75 gives p = 0.5 and t = 1 gives p = 1. fill_level(1.0) = 254 shows as 0xFE in each
    // colour byte of the centre.
    struct { double t; uint32_t centre; bool picture; } cases[] = {
        {0.5, 0, false},            // s = split: outline only, the inside stays black
        {0.75, 0, true},            // p = 0.5: the picture
        {1.0, 0x00FEFEFE, false},   // p = 1: the last box, level 254
    };
    for (const auto& c : cases) {
        imagebuffer b(40, 30);
        b.clear(0);
        quadro2D q;
        fill_texture(q.picture, 7, 5, [](int x, int y) { return tagged(x, y); });
        q.set_geometry(20, 15, 45, 8, 0.5f, 0);
        q.set_imagebuffer(&b);
        EXPECT_EQ(failure_text(q.init()), "");
        q.render(c.t);
        if (c.picture) {
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 7; ++x) EXPECT_EQ(b.pixels[(13 + y) * 40 + 17 + x], tagged(x, y));
            // The 7 x 5 picture centred on (20, 15) starts at (17, 13), so the pixel just left of
            // it and the one just below it stay black.
            EXPECT_EQ(b.pixels[13 * 40 + 16], 0u);
            EXPECT_EQ(b.pixels[18 * 40 + 17], 0u);
        } else {
            EXPECT_EQ(b.pixels[15 * 40 + 20], c.centre) << "t " << c.t;
        }
    }
    // A second run, without init, checks that s = split still draws an outline.
    imagebuffer b(40, 30);
    b.clear(0);
    quadro2D q;
    fill_texture(q.picture, 7, 5, [](int, int) { return 0u; });
    q.set_geometry(20, 15, 45, 8, 0.5f, 0);
    q.set_imagebuffer(&b);
    q.render(0.5);
    int touched = 0;
    for (int i = 0; i < b.count; ++i) touched += b.pixels[i] != 0;
    EXPECT_GT(touched, 10);  // the outline is there
}

// Pictures larger than the target, or centred near or beyond its edges, are cut to the target.
TEST(quadro2D, PicturesThatDoNotFitAreClipped) {
    struct { int w, h, x, y; } cases[] = {{60, 50, 20, 15}, {9, 9, 0, 0}, {9, 9, 39, 29}, {9, 9, -100, 15}, {9, 9, 20, 1 << 28}};
    for (const auto& c : cases) {
        for (double t : {0.55, 0.75, 1.0, 0.2}) {
            imagebuffer b(40, 30);
            b.clear(0);
            quadro2D q;
            fill_texture(q.picture, c.w, c.h, [](int x, int y) { return tagged(x, y); });
            q.set_geometry(c.x, c.y, 45, 8, 0.5f, 1);
            q.set_imagebuffer(&b);
            q.render(t);
            // The other times only run the outline and box phases on the same geometries; only t =
            // 0.75 is compared.
            if (t != 0.75) continue;
            // Halves are integer: a 9-wide picture centred at x = 0 starts at -4, so its first
            // visible column is source column 4.
            const int left = c.x - c.w / 2, top = c.y - c.h / 2;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x) {
                    const int sx = x - left, sy = y - top;
                    const bool inside = sx >= 0 && sx < c.w && sy >= 0 && sy < c.h;
                    ASSERT_EQ(b.pixels[y * 40 + x], inside ? tagged(sx, sy) : 0u) << x << "," << y;
                }
        }
    }
}

TEST(quadro2D, InitWithoutTargetFails) {
    quadro2D q;
    EXPECT_TRUE(fails_with(q.init(), "quadro2D: init\\(\\) error: imagebuffer not assigned"));
}

TEST(quadro2D, MissingPictureFails) {
    quadro2D q;
    EXPECT_TRUE(fails_with(q.set_parameteres("no/such/picture.png", 1, 1, 45, 8, 0.1f, 0), "quadro2D set_parameteres: picture file not found!"));
}
