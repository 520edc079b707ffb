// Which pixels a triangle covers, and what its routines put there.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "support/failure_text.h"
#include "raster/raster_state.h"
#include "raster/span_rows.h"
#include "unit/raster/raster_fixture.h"

namespace {

using pixel_set = std::set<std::pair<int, int>>;  // (x, y)

// Checks which pixels the triangle routines cover and what they write there, across these areas:
// the tie rule for rows and pixels, corner order, light interpolation, row rounding, clipping at
// every border, texture stepping from a clipped edge, blending, env map addressing, far and
// degenerate corners, and wild input. The triangle fixture prepares a lit, untextured material and
// fills the frame with 0x20 bytes, so an untouched pixel reads as BACKGROUND. Coverage is found by
// comparing pixels against it, so drawn colours must differ from it.
constexpr uint32_t BACKGROUND = 0x202020;
constexpr uint32_t INK = 0x0A141E;  // light 10, 20, 30

class triangle : public raster_fixture {
protected:
    triangle() {
        rgb.flags = MATERIAL_LIT;
        EXPECT_EQ(failure_text(prepare_material(rgb)), "");
        frame.clear(0x20);
    }

    void draw_lit(float ax, float ay, float bx, float by, float cx, float cy) {
        // All three corners get the same light, so every covered pixel should read as INK.
        draw(rgb, lit_corner(ax, ay, 10, 20, 30), lit_corner(bx, by, 10, 20, 30), lit_corner(cx, cy, 10, 20, 30));
    }

    pixel_set covered() const {
        pixel_set s;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                if (pixel(x, y) != BACKGROUND) s.insert({x, y});
        return s;
    }

    // Clears both colour and depth, so each redraw in a loop is judged on a fresh target and not
    // on the previous drawing.
    void reset() {
        frame.clear(0x20);
        clear_depth(raster, -1.0f);
    }

    material rgb;
};

TEST_F(triangle, fills_rows_and_pixels_from_the_top_left_of_each_pixel) {
    draw_lit(10, 10, 20, 10, 10, 20);
    pixel_set expected;
    for (int y = 10; y <= 19; ++y)
        for (int x = 10; x < 20 - (y - 10); ++x) expected.insert({x, y});
    EXPECT_EQ(covered(), expected);
    EXPECT_TRUE(expected.count({19, 10}) && expected.count({10, 19}) && !expected.count({11, 19}));
    // A lit, untextured material writes the corner light packed as red, green and blue bytes.
    EXPECT_EQ(pixel(12, 12), INK);
}

TEST_F(triangle, covers_the_same_pixels_whatever_the_corner_order) {
    // The first draw uses the corners unsorted. Sorting is needed before the loop because
    // next_permutation visits all six orders, both windings included, only when it starts from the
    // lowest order.
    std::array<std::pair<float, float>, 3> c{{{10, 10}, {20, 10}, {10, 20}}};
    draw_lit(c[0].first, c[0].second, c[1].first, c[1].second, c[2].first, c[2].second);
    const pixel_set reference = covered();
    ASSERT_EQ(reference.size(), 55u);
    std::sort(c.begin(), c.end());
    do {
        reset();
        draw_lit(c[0].first, c[0].second, c[1].first, c[1].second, c[2].first, c[2].second);
        EXPECT_EQ(covered(), reference);
    } while (std::next_permutation(c.begin(), c.end()));
}

TEST_F(triangle, interpolates_light_along_rows_and_across_pixels) {
    // Red grows by one per pixel to the right, green by one per row down, blue stays.
    draw(rgb, lit_corner(0, 0, 0, 0, 77), lit_corner(200, 0, 200, 0, 77), lit_corner(0, 100, 0, 100, 77));
    // Red follows x and green follows y, so pixel (10, 5) must be 0x0A054D. Row y ends at the
    // hypotenuse x = 200 - 2y.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200 - 2 * y; ++x)
            ASSERT_EQ(pixel(x, y), uint32_t(x << 16 | y << 8 | 77)) << x << "," << y;
}

struct rows_case {
    float top, bottom;
    int first, last;
};

class triangle_rows : public triangle, public ::testing::WithParamInterface<rows_case> {};

// Records the rows the triangle routine hands to the span register.
std::vector<int> spanned_rows;
// Both row ranges of a span_rows call are recorded in order, so the test sees every row the
// routine would have drawn.
void record_rows(const raster_state&, span_rows& rows) {
    for (int32_t row = rows.row; row < rows.end; ++row) spanned_rows.push_back(row);
    for (int32_t row = rows.lower_row; row < rows.lower_end; ++row) spanned_rows.push_back(row);
}

// Corner rows at whole numbers are ties: top + 0.5 and bottom + 0.5 round to even rows.
TEST_P(triangle_rows, round_half_rows_to_even) {
    const rows_case c = GetParam();
    spanned_rows.clear();
    // This flat-topped triangle runs from (0, top) to (300, top) and down to (0, bottom).
    const corner3D a = corner(0, c.top), b = corner(300, c.top), d = corner(0, c.bottom);
    const triangle_routine routine = select_material(raster, &rgb);
    // Replacing the span register after select_material makes the routine hand its rows to
    // record_rows instead of writing pixels.
    raster.span = record_rows;
    routine(raster, &a, &b, &d);
    std::vector<int> expected;
    for (int row = c.first; row <= c.last; ++row) expected.push_back(row);
    EXPECT_EQ(spanned_rows, expected);
}

// Top 11 gives 11.5, which rounds to 12, the first row. Bottom 21 gives 21.5, which rounds to 22,
// the first row not drawn, so the last row is 21. Top 10 gives 10.5 and starts at row 10. Rows are
// clipped too: a top of -7.5 starts at row 0, and a bottom of 400 ends at row 239.
INSTANTIATE_TEST_SUITE_P(cases, triangle_rows,
                         ::testing::Values(rows_case{11, 21, 12, 21}, rows_case{10, 20, 10, 19},
                                           rows_case{13, 16, 14, 15}, rows_case{12, 15, 12, 15},
                                           rows_case{10.4f, 13.6f, 11, 13}, rows_case{-7.5f, 3.5f, 0, 3},
                                           rows_case{230.2f, 400, 231, 239}));

struct reject_case {
    const char* name;
    std::array<float, 6> xy;
    bool draws;
};

class triangle_reject : public triangle, public ::testing::WithParamInterface<reject_case> {};

TEST_P(triangle_reject, draws_nothing_outside_the_target) {
    const auto& p = GetParam().xy;
    draw_lit(p[0], p[1], p[2], p[3], p[4], p[5]);
    EXPECT_EQ(!covered().empty(), GetParam().draws);
}

// The last_row_tie top of 239 rounds 239.5 to the even row 240, which is past the target, while
// 238.9 gives 239.4 and row 239. The above case ends at -0.5, which rounds to row 0, so no row is
// drawn. The touching cases reach just inside column 0 or column 319.
INSTANTIATE_TEST_SUITE_P(
    cases, triangle_reject,
    ::testing::Values(reject_case{"left", {-30, 10, -1, 10, -20, 50}, false},
                      reject_case{"touching_left", {-30, 10, 1.5f, 10, -20, 50}, true},
                      reject_case{"below", {10, 240, 50, 260, 5, 300}, false},
                      reject_case{"last_row_tie", {10, 239, 50, 239, 5, 300}, false},
                      reject_case{"last_row", {10, 238.9f, 50, 238.9f, 5, 300}, true},
                      reject_case{"above", {10, -30, 50, -20, 5, -0.5f}, false},
                      reject_case{"right", {321, 10, 400, 10, 330, 50}, false},
                      reject_case{"touching_right", {318.5f, 10, 400, 10, 330, 50}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Texel (x, y) holds its own coordinates, so a pixel shows which texel the interpolation reached.
uint32_t coordinates_texel(int x, int y) { return uint32_t(y << 8 | x); }

TEST_F(triangle, steps_attributes_from_the_true_left_edge_at_the_border) {
    auto tex = make_texture(64, 64, coordinates_texel);
    material m;
    m.texture = tex.get();
    EXPECT_EQ(failure_text(prepare_material(m)), "");
    corner3D a = corner(-10, 0), b = corner(30, 0), c = corner(-10, 40);
    // Texture coordinates are in 65536ths of a texel, so 40 * 65536 across 40 pixels steps one
    // texel per pixel.
    a.u = 0, b.u = 40 * 65536.0f, c.u = 0;
    a.v = 0, b.v = 0, c.v = 40 * 65536.0f;
    draw(m, a, b, c);
    for (int y = 0; y < 40; ++y) {
        const int end = 30 - y;  // right edge at x = 30 - y
        for (int x = 0; x < 40; ++x) {
            // The true left edge is at x = -10, so column 0 must show texel 10, not texel 0. The &
            // 63 wraps u at the map width of 64.
            const uint32_t want = x < end ? coordinates_texel((x + 10) & 63, y) : BACKGROUND;
            ASSERT_EQ(pixel(x, y), want) << x << "," << y;
        }
    }
}

struct blend_case {
    const char* name;
    int32_t type;
    // The mask picks the channels the case compares, so add_red can check only red.
    uint32_t texel, below, want, mask;
};

class triangle_blend : public triangle, public ::testing::WithParamInterface<blend_case> {};

TEST_P(triangle_blend, mixes_the_texel_with_the_pixel_below) {
    const blend_case c = GetParam();
    auto tex = make_texture(8, 8, [&](int, int) { return c.texel; });
    material m;
    m.texture = tex.get();
    m.trasparency_type = c.type;
    m.flags = MATERIAL_TEXTURED | MATERIAL_TRANSPARENT;
    // Only the table case uses this level: its red is 64 * 255 / 255 = 0x40, and its blue is 255 -
    // 64 = 0xBF.
    m.trasparency_amount = 64;
    EXPECT_EQ(failure_text(prepare_material(m)), "");
    for (int32_t i = 0; i < frame.count; ++i) frame.pixels[i] = c.below;
    draw(m, corner(0, 0), corner(50, 0), corner(0, 50));
    EXPECT_EQ(pixel(5, 5) & c.mask, c.want);
    // Pixel (60, 5) lies past the hypotenuse x + y = 50, so it must keep the colour beneath.
    EXPECT_EQ(pixel(60, 5), c.below);
}

// In the half case each channel halves, so 255 gives 0x7F. In add_red, 0xF0 + 0x20 = 0x110
// saturates at 0xFF. In add, the channels sum without carry: 0x10 + 0x40 = 0x50, 0x20 + 0x50 =
// 0x70 and 0x30 + 0x60 = 0x90.
INSTANTIATE_TEST_SUITE_P(cases, triangle_blend,
                         ::testing::Values(blend_case{"half", MIX_BLEND50, 0xFF0000, 0x0000FF, 0x7F007F, 0xFFFFFF},
                                           blend_case{"add_red", MIX_ADD, 0xF00000, 0x200000, 0xFF0000, 0xFF0000},
                                           blend_case{"add", MIX_ADD, 0x102030, 0x405060, 0x507090, 0xFFFFFF},
                                           // table of level 64: below + 64c/255 - 64b/255 per channel
                                           blend_case{"table", MIX_ALPHA, 0xFF0000, 0x0000FF, 0x4000BF, 0xFFFFFF}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(triangle, blend3ds_light_of_254_on_200_gives_198) {
    auto tex = make_texture(8, 8, [](int, int) { return 0xC8C8C8u; });
    material m;
    m.texture = tex.get();
    m.flags = MATERIAL_LIT | MATERIAL_TEXTURED;
    m.lightmixtype = MIX_BLEND3DS;
    EXPECT_EQ(failure_text(prepare_material(m)), "");
    draw(m, lit_corner(0, 0, 254, 254, 254), lit_corner(50, 0, 254, 254, 254), lit_corner(0, 50, 254, 254, 254));
    // The texel value 0xC8 is 200 and 0xC6 is 198, so light of 254 still darkens the texel by two
    // steps.
    EXPECT_EQ(pixel(5, 5), 0xC6C6C6u);
}

class env_triangle : public triangle {
protected:
    env_triangle() {
        m.envmap = env.get();
        m.flags = MATERIAL_ENVMAPPED;
        EXPECT_EQ(failure_text(prepare_material(m)), "");
    }

    // Every corner gets the same env coordinates, in 65536ths of a texel, so the whole triangle
    // reads one texel. Pixel (3, 3) is well inside the triangle.
    uint32_t drawn_at(float env_u, float env_v) {
        reset();
        corner3D a = corner(0, 0), b = corner(20, 0), c = corner(0, 20);
        for (corner3D* k : {&a, &b, &c}) k->env_u = env_u * 65536.0f, k->env_v = env_v * 65536.0f;
        draw(m, a, b, c);
        return pixel(3, 3);
    }

    std::unique_ptr<texture> env = make_texture(8, 8, coordinates_texel);
    material m;
};

// The 8 by 8 map is read at offset v * 8 + u, clamped to 0..63. Offset (10, 3) is 34, which is
// texel (2, 4). Offset (100, 7) is 156, which clamps to 63, texel (7, 7). Offset (3, -2) is -13,
// which clamps to 0. With -40000 and 40000 the offset is 280000, which gives (7, 7).
TEST_F(env_triangle, reads_the_next_row_past_the_right_edge_and_stays_inside_the_map) {
    EXPECT_EQ(drawn_at(2, 3), coordinates_texel(2, 3));
    EXPECT_EQ(drawn_at(10, 3), coordinates_texel(2, 4));
    EXPECT_EQ(drawn_at(100, 7), coordinates_texel(7, 7));
    EXPECT_EQ(drawn_at(3, -2), coordinates_texel(0, 0));
    EXPECT_EQ(drawn_at(-40000, -40000), coordinates_texel(0, 0));
    EXPECT_EQ(drawn_at(-40000, 40000), coordinates_texel(7, 7));
}

// Far corners: every pixel well inside the true triangle is drawn, none well outside.
struct huge_case {
    const char* name;
    std::array<double, 6> xy;
};

class triangle_huge : public triangle, public ::testing::WithParamInterface<huge_case> {};

TEST_P(triangle_huge, is_clipped_to_the_target) {
    const auto& p = GetParam().xy;
    draw_lit(float(p[0]), float(p[1]), float(p[2]), float(p[3]), float(p[4]), float(p[5]));
    // Signed distances of the sample point (x, y) from the three edges, positive inside.
    const double area = (p[2] - p[0]) * (p[5] - p[1]) - (p[3] - p[1]) * (p[4] - p[0]);
    auto distance = [&](int i, int j, double x, double y) {
        const double ex = p[2 * j] - p[2 * i], ey = p[2 * j + 1] - p[2 * i + 1];
        const double cross = ex * (y - p[2 * i + 1]) - ey * (x - p[2 * i]);
        return (area > 0 ? cross : -cross) / std::hypot(ex, ey);
    };
    int inside = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const double d = std::min({distance(0, 1, x, y), distance(1, 2, x, y), distance(2, 0, x, y)});
            // Pixels within two of an edge are left unchecked, so only clearly inside or clearly
            // outside pixels must match.
            if (d > 2) {
                ++inside;
                ASSERT_EQ(pixel(x, y), INK) << x << "," << y;
            }
            if (d < -2) {
                ASSERT_EQ(pixel(x, y), BACKGROUND) << x << "," << y;
            }
        }
    // The triangle must really overlap the target, or the checks above would pass with nothing
    // drawn.
    EXPECT_GT(inside, 1000);
}

INSTANTIATE_TEST_SUITE_P(
    cases, triangle_huge,
    ::testing::Values(huge_case{"covering", {160, -1e6, 1e6, 1e6, -1e6, 1e6}},
                      huge_case{"wide_edges", {-33000, 10, 33000, 20, 160, 230}},
                      huge_case{"far_left_and_down", {-40000, -30000, 50000, 100, 100, 60000}},
                      huge_case{"far_sides", {-100000, 120, 100000, 100, 160, 100000}},
                      huge_case{"steep", {150, -200000, 170, 200000, 400, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

struct degenerate_case {
    const char* name;
    std::array<float, 6> xy;
    int widest_run;  // pixels per row at most
};

class triangle_degenerate : public triangle, public ::testing::WithParamInterface<degenerate_case> {};

TEST_P(triangle_degenerate, draws_nothing_or_a_thin_line) {
    const auto& p = GetParam().xy;
    draw_lit(p[0], p[1], p[2], p[3], p[4], p[5]);
    std::map<int, int> per_row;
    for (auto [x, y] : covered()) ++per_row[y];
    // Rows with no pixels never enter per_row, so a widest_run of 0 means nothing may be drawn at
    // all. The sliver may fill whole rows of 320 pixels.
    for (auto [y, n] : per_row) EXPECT_LE(n, GetParam().widest_run) << "row " << y;
}

INSTANTIATE_TEST_SUITE_P(
    cases, triangle_degenerate,
    ::testing::Values(degenerate_case{"one_row", {10, 50, 100, 50, 200, 50}, 0},
                      degenerate_case{"one_point", {20, 20, 20, 20, 20, 20}, 0},
                      degenerate_case{"diagonal", {10, 10, 20, 20, 30, 30}, 0},
                      degenerate_case{"vertical", {40, 0, 40, 100, 40, 200}, 0},
                      degenerate_case{"nearly_diagonal", {10, 10, 20, 20.001f, 30, 30}, 1},
                      degenerate_case{"sliver", {-1000, 100, 1000, 100.01f, 500, 100.02f}, 320},
                      degenerate_case{"tiny", {50.1f, 50.1f, 50.2f, 50.1f, 50.1f, 50.2f}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Corners from the far ends of the float range, for every triangle routine: nothing may fault or write
// outside the target (the sanitizer build checks the writes).
TEST_F(triangle, survives_wild_corners_with_every_routine) {
    auto tex = make_texture(16, 16, coordinates_texel);
    const float inf = INFINITY, nan = NAN;
    // The values cover the border rows and columns, the 16-bit integer limits, huge magnitudes,
    // infinities and NaN.
    const float values[] = {0.0f, -0.0f, 1e-30f, 0.5f, 119.5f, 239.5f, 240.0f, 320.0f, 32767.0f, -32768.0f,
                            1e5f, -1e5f, 1e9f, -1e9f, 3e38f, -3e38f, inf, -inf, nan};
    constexpr int n = sizeof values / sizeof values[0];
    std::vector<material> modes(8);
    // The three bits choose lit, textured and envmapped, giving all eight combinations. Each must
    // get a span routine.
    for (int bits = 0; bits < 8; ++bits) {
        material& m = modes[size_t(bits)];
        m.flags = (bits & 1 ? MATERIAL_LIT : 0);
        m.texture = bits & 2 ? tex.get() : nullptr;
        m.envmap = bits & 4 ? tex.get() : nullptr;
        EXPECT_EQ(failure_text(prepare_material(m)), "");
        ASSERT_NE(m.span, nullptr);
    }
    uint32_t seed = 1;
    // This fixed-seed linear congruential generator makes every run draw the same triangles,
    // picking an index from 0 to n - 1.
    auto next = [&] { return seed = seed * 1103515245u + 12345u, int((seed >> 8) % n); };
    auto wild = [&] {
        corner3D c;
        for (float* f : {&c.x, &c.y, &c.depth, &c.u, &c.v, &c.env_u, &c.env_v, &c.red, &c.green, &c.blue})
            *f = values[next()];
        // About half the corners move onto a grid of x from -60 to 300 and y from -30 to 240. This
        // keeps many triangles on or near the target rather than only at extremes.
        if (next() < n / 2) {
            c.x = float(next() * 20 - 60);
            c.y = float(next() * 15 - 30);
        }
        return c;
    };
    for (int i = 0; i < 4000; ++i) {
        const corner3D a = wild(), b = wild(), c = wild();
        // Cycling i % 8 draws 500 triangles with each material mode.
        draw(modes[size_t(i % 8)], a, b, c);
    }
    // A triangle with a NaN corner is rejected outright.
    frame.clear(0x20);
    clear_depth(raster, -1.0f);
    draw_lit(10, 10, nan, 100, 10, 200);
    EXPECT_TRUE(covered().empty());
}

}  // namespace
