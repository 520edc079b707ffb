// The rasterizer's tables and material registers.
#include <gtest/gtest.h>

#include "support/failure_text.h"
#include "raster/raster_state.h"
#include "raster/span_kind.h"
#include "unit/raster/raster_fixture.h"

namespace {

// Gives these tests the fixture's cleared 320 x 240 target and state.
class rasterizer_state : public raster_fixture {};

// add_table is indexed by a + b, so 0..510, and saturates at 255. sub_table is indexed by a - b +
// 255, so 0..510, and clamps at 0. For example, 10 - 20 reads index 245 and gets 0; 20 - 10 reads
// 265 and gets 10.
TEST_F(rasterizer_state, saturating_tables_clamp_sums_and_differences) {
    const raster_state& s = raster;
    EXPECT_EQ(s.add_table[300], 255);
    EXPECT_EQ(s.sub_table[255 + (10 - 20)], 0);
    EXPECT_EQ(s.sub_table[255 + (20 - 10)], 10);
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            ASSERT_EQ(s.add_table[a + b], std::min(a + b, 255)) << a << "+" << b;
            ASSERT_EQ(s.sub_table[a - b + 255], std::max(a - b, 0)) << a << "-" << b;
        }
}

// For each amount, the transparency entries are amount × i times 1/255 as a float, truncated. The
// alpha mix entries use integer division by 255 with 255 - amount as factor, so the two tables are
// built differently.
TEST_F(rasterizer_state, level_tables_truncate_amount_times_entry_over_255) {
    auto tex = make_texture(4, 4, [](int, int) { return 0u; });
    for (int amount = 0; amount < 256; ++amount) {
        material m;
        m.flags = MATERIAL_TRANSPARENT | MATERIAL_TEXTURED | MATERIAL_ENVMAPPED;
        m.texture = m.envmap = tex.get();
        m.trasparency_type = MIX_ALPHA;
        m.mapsmixtype = MIX_ALPHABLEND;
        m.trasparency_amount = amount;
        m.alphamixfactor = 255 - amount;
        EXPECT_EQ(failure_text(prepare_material(m)), "");
        ASSERT_EQ(m.transparency_table.size(), 256u);
        ASSERT_EQ(m.alpha_mix_table.size(), 256u);
        for (int i = 0; i < 256; ++i) {
            // The product is rounded to float before the float multiply, and the result is
            // truncated by the int conversion.
            ASSERT_EQ(m.transparency_table[size_t(i)], int(float(amount * i) * 0.00392156862745098f)) << amount;
            ASSERT_EQ(m.alpha_mix_table[size_t(i)], (255 - amount) * i / 255) << amount;
        }
        if (amount == 255) {
            for (int i = 0; i < 256; ++i) EXPECT_EQ(m.transparency_table[size_t(i)], i);
        }
        if (amount == 128) {
            // With amount 128: 128 × 255 / 255 = 128, 256 / 255 truncates to 1 and 128 / 255 to 0.
            EXPECT_EQ(m.transparency_table[255], 128);
            EXPECT_EQ(m.transparency_table[2], 1);
            EXPECT_EQ(m.transparency_table[1], 0);
        }
    }
}

// Selection derives registers from the maps. A 32-wide texture gives u_mask 31 and width_shift 5,
// 4 rows give v_mask 3, and a 16 x 8 environment map gives shift 4 and a last index of 127. The
// table registers point into the material's own vectors, so those vectors must not be resized
// while the material is selected.
TEST_F(rasterizer_state, selecting_loads_the_material_registers) {
    auto tex = make_texture(32, 4, [](int x, int) { return uint32_t(x); });
    auto env = make_texture(16, 8, [](int x, int) { return uint32_t(x); });
    material m;
    m.flags = MATERIAL_TEXTURED | MATERIAL_ENVMAPPED | MATERIAL_TRANSPARENT;
    m.texture = tex.get();
    m.envmap = env.get();
    m.trasparency_type = MIX_ALPHA;
    m.mapsmixtype = MIX_ALPHABLEND;
    EXPECT_EQ(failure_text(prepare_material(m)), "");
    EXPECT_EQ(select_material(raster, &m), m.triangle);
    const raster_state& s = raster;
    EXPECT_EQ(s.current, &m);
    // The routine comes from the member index in the state's instruction-set form, not from m.span
    // directly.
    EXPECT_EQ(s.span, span_in_form(m.span_member, s.form));
    EXPECT_EQ(s.texels, tex->pixels);
    EXPECT_EQ(s.u_mask, 31);
    EXPECT_EQ(s.v_mask, 3);
    EXPECT_EQ(s.width_shift, 5);
    EXPECT_EQ(s.env_texels, env->pixels);
    EXPECT_EQ(s.env_width_shift, 4);
    EXPECT_EQ(s.env_last, 127);
    EXPECT_EQ(s.transparency, m.transparency_table.data());
    EXPECT_EQ(s.alpha_mix, m.alpha_mix_table.data());
}

// In sse2 form, the selected routine is m.span itself; in avx2 form, it is a different, non-null
// routine for the same member. The second half is skipped on processors without avx2.
TEST_F(rasterizer_state, selecting_takes_the_span_routine_of_the_state_form) {
    auto tex = make_texture(8, 8, [](int x, int y) { return uint32_t(x + 8 * y); });
    material m;
    m.flags = MATERIAL_TEXTURED;
    m.texture = tex.get();
    ASSERT_EQ(failure_text(prepare_material(m)), "");
    ASSERT_EQ(m.span, find_span({colour_source::texel, 0, 0, blend_kind::opaque, true}));
    raster.form = simd_form::sse2;
    select_material(raster, &m);
    EXPECT_EQ(raster.span, m.span);
    if (!simd_form_runs(simd_form::avx2)) GTEST_SKIP() << "this processor does not run avx2";
    // A new frame forgets the current material, so the next selection loads the routine again.
    end_frame(raster);
    begin_drawing(raster);
    raster.form = simd_form::avx2;
    select_material(raster, &m);
    EXPECT_NE(raster.span, nullptr);
    EXPECT_NE(raster.span, m.span);
    EXPECT_EQ(raster.span, span_in_form(m.span_member, simd_form::avx2));
}

// Selecting the material that is already current returns its triangle routine without reloading
// any register.
TEST_F(rasterizer_state, selecting_the_current_material_again_changes_nothing) {
    auto tex = make_texture(8, 8, [](int, int) { return 0x123456u; });
    material m;
    m.texture = tex.get();
    EXPECT_EQ(failure_text(prepare_material(m)), "");
    select_material(raster, &m);
    // Registers moved behind the rasterizer's back stay moved: the second selection does no work.
    raster.texels = nullptr;
    raster.span = nullptr;
    EXPECT_EQ(select_material(raster, &m), m.triangle);
    EXPECT_EQ(raster.texels, nullptr);
    EXPECT_EQ(raster.span, nullptr);
}

// A null material and an unprepared one both give draw_nothing. Calling it over a large triangle
// leaves the frame all zero, as the fixture cleared it.
TEST_F(rasterizer_state, no_material_selects_the_routine_that_draws_nothing) {
    EXPECT_EQ(select_material(raster, nullptr), draw_nothing);
    material unprepared;
    EXPECT_EQ(select_material(raster, &unprepared), draw_nothing);
    const corner3D a = corner(0, 0), b = corner(300, 0), c = corner(0, 200);
    select_material(raster, nullptr)(raster, &a, &b, &c);
    for (int32_t i = 0; i < frame.count; ++i) ASSERT_EQ(frame.pixels[i], 0u);
}

// FLAT ignores the corner lights and fills black; RGB paints the lights 10, 20, 30 as 0x0A141E.
// Clearing with 0x40 leaves 0x404040 in each pixel outside the triangles.
TEST_F(rasterizer_state, built_in_materials_draw_flat_and_lit) {
    material flat = flat_material(), rgb = rgb_material();
    EXPECT_EQ(flat.name, "FLAT");
    EXPECT_EQ(rgb.name, "RGB");
    EXPECT_EQ(failure_text(prepare_material(flat)), "");
    EXPECT_EQ(failure_text(prepare_material(rgb)), "");
    frame.clear(0x40);
    draw(flat, lit_corner(0, 0, 9, 9, 9), lit_corner(10, 0, 9, 9, 9), lit_corner(0, 10, 9, 9, 9));
    EXPECT_EQ(pixel(2, 2), 0u);  // the fill colour is held at black
    draw(rgb, lit_corner(20, 0, 10, 20, 30), lit_corner(30, 0, 10, 20, 30), lit_corner(20, 10, 10, 20, 30));
    EXPECT_EQ(pixel(22, 2), 0x0A141Eu);
    EXPECT_EQ(pixel(40, 2), 0x404040u);
}

}  // namespace
