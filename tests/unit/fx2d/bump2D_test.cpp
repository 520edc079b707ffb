/*
 * Checks bump2D's output against expectations built from its inputs. The bump_scene fixture
 * supplies a height map, a target pre-filled with kUntouched so written pixels stand out, and a
 * light map whose every pixel encodes its own coordinates, so a written value shows which light
 * pixel was looked up. Each test attaches the target and the height map, calls init, then render.
 * init's refusals are checked separately, and busy maps are compared with the per-pixel rule
 * written out plainly.
 */
#include "display/pixel_blend.h"
#include "support/failure_text.h"
#include "fx2d/bump2D.h"
#include "unit/fx2d/texture_fill.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Any target pixel still equal to this after render was never written, which is how the tests find
// the written range.
constexpr uint32_t kUntouched = 0xDEADBEEF;  // no blend_add result has a top byte above 1

// A light map pixel that tells where it was looked up.
uint32_t light_at(int x, int y) { return uint32_t((y & 0x7F) << 16) | uint32_t((x & 0x7F) << 8) | 0x01; }

// Keeps both buffers and the effect together, so the pointer and the height buffer handed to bump
// stay alive as long as bump does.
struct bump_scene {
    imagebuffer heights;
    imagebuffer target;
    bump2D bump;
    // The default flat pixel has height red 0x10 + green 0x20 = 48 everywhere, so every slope is
    // zero and each lookup lands at its own position.
    bump_scene(int w, int h, uint32_t flat = 0x00102030) : heights(w, h), target(w, h) {
        for (int i = 0; i < heights.count; ++i) heights.pixels[i] = flat;
        for (int i = 0; i < target.count; ++i) target.pixels[i] = kUntouched;
        fill_texture(bump.lightmap, w, h, light_at);
        bump.set_imagebuffer(&target);
        bump.set_heightmap_buffer(heights);
    }
};

}  // namespace

// On 320x240 the writes cover flat indices 34 x 320 + 1 ... 172 x 320 + 320: rows 34 ... 172 from the
// second pixel of row 34, and the first pixel of row 173. A flat map looks up the light at (i, j) and
// writes it, added to the height pixel, at (i, j + 1).
TEST(bump2D, FlatMapWritesLightPlusHeightOneColumnRight) {
    bump_scene s(320, 240);
    EXPECT_EQ(failure_text(s.bump.init()), "");
    s.bump.render(0.5);
    // first = 10881 and last = 55360, which is 173 x 320, the first pixel of row 173.
    const int first = 34 * 320 + 1, last = 172 * 320 + 320;
    for (int k = 0; k < s.target.count; ++k) {
        if (k < first || k > last) {
            ASSERT_EQ(s.target.pixels[k], kUntouched) << "index " << k;
        } else {
            // Each write lands one index past its source, so k - 1 recovers the source row and
            // column; for k = last this gives i = 172, j = 319.
            const int i = (k - 1) / 320, j = (k - 1) % 320;
            ASSERT_EQ(s.target.pixels[k], blend_add(light_at(j, i), 0x00102030)) << "index " << k;
        }
    }
}

TEST(bump2D, RowsWrittenDependOnHeight) {
    // Written rows run from 34 to height - 68: 102 - 68 = 34 gives one row, 101 gives 33 < 34 and
    // so no rows, and 240 gives 172.
    struct { int height; int first, last; } cases[] = {{101, -1, -1}, {102, 34, 34}, {103, 34, 35}, {240, 34, 172}};
    for (auto c : cases) {
        bump_scene s(16, c.height);
        EXPECT_EQ(failure_text(s.bump.init()), "");
        s.bump.render(0.0);
        int written_first = -1, written_last = -1;
        for (int k = 0; k < s.target.count; ++k)
            if (s.target.pixels[k] != kUntouched) {
                if (written_first < 0) written_first = k;
                written_last = k;
            }
        if (c.first < 0) {
            EXPECT_EQ(written_first, -1) << "height " << c.height;
        } else {
            EXPECT_EQ(written_first, c.first * 16 + 1) << "height " << c.height;
            EXPECT_EQ(written_last, c.last * 16 + 16) << "height " << c.height;
        }
    }
}

// Slopes shift the lookup by twice the height difference and clamp at the light map's edges.
TEST(bump2D, SlopesShiftAndClampTheLookup) {
    bump_scene s(320, 240, 0);
    // Right of column 100 the height is 200 (red 100 + green 100); above row 120 it is 0, below 60.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            // Height is red + green, so 0x64 + 0x64 = 200 right of column 100; the step between
            // columns 99 and 101 becomes a 400-pixel shift.
            uint32_t p = x >= 100 ? 0x00646400u : 0u;
            if (y >= 120) p += 0x00001E00;  // green + 30
            p |= 0x07;                       // blue does not count
            s.heights.pixels[y * 320 + x] = p;
        }
    EXPECT_EQ(failure_text(s.bump.init()), "");
    s.bump.render(0.0);
    struct { int i, j, u, v; } cases[] = {
        {50, 99, 319, 50},   // gx = 200: 99 + 400 clamps to 319
        {50, 100, 100, 50},  // gx = h(101) - h(99) = 200 also: 100 + 400 clamps
        {50, 101, 101, 50},  // flat again
        {50, 98, 98, 50},
        {119, 10, 10, 179},  // gy = 30: v = 119 + 60
        {120, 10, 10, 180},
        {121, 10, 10, 121},
    };
    for (auto c : cases) {
        if (c.j == 100) c.u = 319;
        const uint32_t height_pixel = s.heights.pixels[c.i * 320 + c.j + 1];
        EXPECT_EQ(s.target.pixels[c.i * 320 + c.j + 1], blend_add(light_at(c.u, c.v), height_pixel))
            << "i " << c.i << " j " << c.j;
    }
}

TEST(bump2D, InitRefusesMismatchedMaps) {
    auto run = [](int hw, int hh, int lw, int lh, bool with_target) {
        imagebuffer target(64, 120), heights(hw, hh);
        bump2D b;
        if (with_target) b.set_imagebuffer(&target);
        b.set_heightmap_buffer(heights);
        if (lw > 0) fill_texture(b.lightmap, lw, lh, [](int, int) { return 0u; });
        return b.init();
    };
    // A light map may be wider or shorter than the target but not narrower or taller; the height
    // map must match the target exactly.
    EXPECT_EQ(run(64, 120, 64, 120, true).message, "");
    EXPECT_EQ(run(64, 120, 80, 20, true).message, "");
    EXPECT_TRUE(fails_with(run(63, 120, 64, 120, true), "bump error: dimensioni diverse di heightmap e imagebuffer"));
    EXPECT_TRUE(fails_with(run(64, 121, 64, 120, true), "bump error: dimensioni diverse di heightmap e imagebuffer"));
    EXPECT_TRUE(fails_with(run(64, 120, 63, 120, true), "bump2D: .*lightmap narrower"));
    EXPECT_TRUE(fails_with(run(64, 120, 0, 0, true), "bump2D: .*lightmap narrower"));
    EXPECT_TRUE(fails_with(run(64, 120, 64, 121, true), "bump2D: .*lightmap taller"));
    EXPECT_TRUE(fails_with(run(64, 120, 64, 120, false), "bump2D: init\\(\\) error: imagebuffer not assigned"));
}

TEST(bump2D, InitRefusesTargetsItCannotLight) {
    auto run = [](int w, int h, bool height_is_target) {
        imagebuffer target(w, h), heights(w, h);
        bump2D b;
        b.set_imagebuffer(&target);
        b.set_heightmap_buffer(height_is_target ? target : heights);
        fill_texture(b.lightmap, w, h, [](int, int) { return 0u; });
        return b.init();
    };
    // init refuses a height map that is the target buffer itself, and a target 16385 pixels wide.
    EXPECT_TRUE(fails_with(run(64, 120, true), "bump2D: .*heightmap is the target"));
    EXPECT_TRUE(fails_with(run(16385, 2, false), "bump2D: .*wider or taller than 16384"));
}

TEST(bump2D, MissingFilesFail) {
    bump2D b;
    EXPECT_TRUE(fails_with(b.load_lightmap("no/such/light.jpg"), "bump2D: lightmap file not found!"));
    EXPECT_TRUE(fails_with(b.load_heightmap("no/such/height.png"), "bump2D: heightmap file not found!"));
}

TEST(bump2D, HeightmapTextureSharesPixels) {
    texture source;
    fill_texture(source, 16, 110, [](int, int) { return 0x00010203u; });
    bump2D b;
    b.set_heightmap_texture(source);
    EXPECT_EQ(b.heightmap.pixels, source.pixels);
    EXPECT_EQ(b.heightmap.width, 16);
    EXPECT_EQ(b.heightmap.height, 110);
}

// A busy height map on targets of several widths, against the per-pixel rule written out plainly:
// slopes from the flat neighbours, lookups clamped to the light map, light added one column right.
TEST(bump2D, BusyMapsFollowThePerPixelRule) {
    // Light maps shorter than the target (100, 60 and 1 rows) force the v clamp at the bottom
    // edge.
    struct { int w, h, light_w, light_h; } cases[] = {{320, 240, 320, 240}, {37, 130, 37, 100}, {9, 102, 20, 60}, {64, 180, 64, 1}};
    for (auto c : cases) {
        imagebuffer heights(c.w, c.h), target(c.w, c.h);
        uint32_t seed = 12345;
        auto next = [&seed] { seed = seed * 1664525u + 1013904223u; return seed >> 8; };
        // Every seventh pixel keeps only the low nibble of each byte, so low heights sit beside
        // high ones and slopes take both signs.
        for (int k = 0; k < heights.count; ++k) heights.pixels[k] = next() & (k % 7 ? 0x00FFFFFFu : 0x000F0F0Fu);
        for (int k = 0; k < target.count; ++k) target.pixels[k] = kUntouched;
        bump2D b;
        fill_texture(b.lightmap, c.light_w, c.light_h, [&](int, int) { return next() & 0x00FFFFFFu; });
        b.set_imagebuffer(&target);
        b.set_heightmap_buffer(heights);
        EXPECT_EQ(failure_text(b.init()), "");
        b.render(0.0);
        // Height as the rule uses it: red plus green, with blue and the top byte ignored.
        auto h = [&](int k) { const uint32_t p = heights.pixels[k]; return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF); };
        std::vector<uint32_t> want(size_t(target.count), kUntouched);
        for (int i = 34; i <= c.h - 68; ++i)
            for (int j = 0; j < c.w; ++j) {
                const int k = i * c.w + j;
                // Neighbours follow flat index order, so at j = 0 the left one is the previous
                // row's last pixel, and at j = w - 1 the right one is the next row's first.
                int u = 2 * (h(k + 1) - h(k - 1)) + j, v = 2 * (h(k + c.w) - h(k - c.w)) + i;
                u = u < 0 ? 0 : (u > c.light_w - 1 ? c.light_w - 1 : u);
                v = v < 0 ? 0 : (v > c.light_h - 1 ? c.light_h - 1 : v);
                want[size_t(k + 1)] = blend_add(b.lightmap.pixels[v * c.w + u], heights.pixels[k + 1]);
            }
        for (int k = 0; k < target.count; ++k) ASSERT_EQ(target.pixels[k], want[size_t(k)]) << c.w << "x" << c.h << " index " << k;
    }
}
