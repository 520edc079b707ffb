// The depth buffer holds offset + 1/z and is raised once per frame instead of being cleared.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "support/failure_text.h"
#include "raster/raster_state.h"
#include "unit/raster/raster_fixture.h"

namespace {

// Every channel differs between the two inks, so a pixel shows which triangle last passed the
// depth test.
constexpr uint32_t NEAR_INK = 0x010203, FAR_INK = 0x405060;

// Builds on raster_fixture's cleared depth buffer at offset 0, with a lit material and a depth
// step of 1/near = 0.5 per frame.
class depth_scheme : public raster_fixture {
protected:
    depth_scheme() {
        // Lit only, so the colour comes from the corners' lights and draw_at can paint an exact
        // ink.
        rgb.flags = MATERIAL_LIT;
        EXPECT_EQ(failure_text(prepare_material(rgb)), "");
        set_depth_step(raster, 2.0f, 1000.0f);  // 1/near = 0.5: no visible point has 1/z above it
    }

    // A triangle over the rows 0..99 at depth 1/z.
    void draw_at(float depth_value, uint32_t ink) {
        // Splits the ink into channels that lit_corner scales to 16.16; for example, FAR_INK gives
        // 64, 80 and 96.
        const float r = float(ink >> 16), g = float((ink >> 8) & 0xFF), b = float(ink & 0xFF);
        draw(rgb, lit_corner(0, 0, r, g, b, depth_value), lit_corner(200, 0, r, g, b, depth_value),
             lit_corner(0, 100, r, g, b, depth_value));
    }

    // A full copy of the raw depth words, compared before and after a draw.
    std::vector<uint32_t> depth_entries() const { return {depth.data, depth.data + depth.count}; }

    material rgb;
};

// A new frame raises the offset by the step: 0 + 0.5. clear_depth then stores 1/argument as raw
// float bits and sets the offset back to 0, so -1 gives -1.0 and 4 gives 0.25.
TEST_F(depth_scheme, clear_depth_stores_the_reciprocal_and_resets_the_offset) {
    end_frame(raster);
    begin_drawing(raster);
    EXPECT_EQ(raster.depth_offset, 0.5f);
    clear_depth(raster, -1.0f);
    EXPECT_EQ(raster.depth_offset, 0.0f);
    for (int32_t i = 0; i < depth.count; ++i) ASSERT_EQ(depth.data[i], std::bit_cast<uint32_t>(-1.0f));
    clear_depth(raster, 4.0f);
    EXPECT_EQ(depth.data[depth.count - 1], std::bit_cast<uint32_t>(0.25f));
}

// The fixture cleared the buffer to -1, below any positive depth, so even a depth of 1e-30 passes.
TEST_F(depth_scheme, any_triangle_in_front_of_the_camera_passes_a_cleared_buffer) {
    draw_at(1e-30f, FAR_INK);
    EXPECT_EQ(pixel(0, 0), FAR_INK);
    EXPECT_EQ(pixel(50, 50), FAR_INK);
    // At offset 0, the stored value is the depth itself, bit for bit.
    EXPECT_EQ(depth.data[50 * 320 + 50], std::bit_cast<uint32_t>(1e-30f));
}

// The second triangle stores the same offset + 1/z; the test requires strictly nearer, so it loses
// and the depth buffer is not touched.
TEST_F(depth_scheme, the_same_triangle_twice_in_a_frame_draws_once) {
    draw_at(0.3f, NEAR_INK);
    const std::vector<uint32_t> after_first = depth_entries();
    draw_at(0.3f, FAR_INK);
    EXPECT_EQ(pixel(10, 10), NEAR_INK);
    EXPECT_EQ(depth_entries(), after_first);
}

// 0.4 beats the stored 0.1; the later 0.2 loses to the stored 0.4.
TEST_F(depth_scheme, nearer_wins_within_a_frame) {
    draw_at(0.1f, FAR_INK);
    draw_at(0.4f, NEAR_INK);
    EXPECT_EQ(pixel(10, 10), NEAR_INK);
    draw_at(0.2f, FAR_INK);
    EXPECT_EQ(pixel(10, 10), NEAR_INK);
}

TEST_F(depth_scheme, a_new_frame_passes_wherever_the_last_one_drew) {
    draw_at(0.5f, NEAR_INK);  // as near as a point can be
    end_frame(raster);
    begin_drawing(raster);
    draw_at(0.001f, FAR_INK);  // far, but in a later frame
    // x < 200 - 2y is the inside of the triangle, whose long edge runs from (200, 0) to (0, 100).
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200 - 2 * y; ++x) ASSERT_EQ(pixel(x, y), FAR_INK) << x << "," << y;
}

// Alternates far and near inks; each frame's triangle must win over the previous frame's, even
// when it is farther.
TEST_F(depth_scheme, frames_keep_passing_without_clearing) {
    for (int frame_number = 0; frame_number < 50; ++frame_number) {
        const uint32_t ink = frame_number % 2 ? NEAR_INK : FAR_INK;
        draw_at(frame_number % 2 ? 0.5f : 0.01f, ink);
        ASSERT_EQ(pixel(20, 20), ink) << frame_number;
        end_frame(raster);
        end_frame(raster);  // a second end does not raise twice
        begin_drawing(raster);
        begin_drawing(raster);
    }
    // Fifty frames at 0.5 each give 25; the comparison allows for float rounding in the
    // accumulated sum.
    EXPECT_FLOAT_EQ(raster.depth_offset, 50 * 0.5f);
}

// begin_drawing alone does not raise the offset, so the far triangle still loses to the near one
// within the same offset.
TEST_F(depth_scheme, without_a_new_frame_the_offset_stays) {
    draw_at(0.5f, NEAR_INK);
    begin_drawing(raster);  // no frame ended
    draw_at(0.001f, FAR_INK);
    EXPECT_EQ(pixel(10, 10), NEAR_INK);
    EXPECT_EQ(raster.depth_offset, 0.0f);
}

// Clearing current makes the next select_material load the registers again.
TEST_F(depth_scheme, a_new_frame_forgets_the_current_material) {
    select_material(raster, &rgb);
    EXPECT_EQ(raster.current, &rgb);
    end_frame(raster);
    begin_drawing(raster);
    EXPECT_EQ(raster.current, nullptr);
}

// An additive textured material is still depth-tested against the stored values but writes no
// depth.
TEST_F(depth_scheme, blends_test_but_leave_the_depth_alone) {
    auto tex = make_texture(8, 8, [](int, int) { return 0x101010u; });
    material add;
    add.texture = tex.get();
    add.flags = MATERIAL_TEXTURED | MATERIAL_TRANSPARENT;
    add.trasparency_type = MIX_ADD;
    EXPECT_EQ(failure_text(prepare_material(add)), "");
    draw_at(0.3f, NEAR_INK);
    const std::vector<uint32_t> before = depth_entries();
    draw(add, corner(0, 0, 0.4f), corner(200, 0, 0.4f), corner(0, 100, 0.4f));
    EXPECT_EQ(pixel(10, 10), 0x101213u);  // red and green add without their lowest bit
    // The additive draw at 0.4 passed in front of 0.3 yet left every depth word as it was.
    EXPECT_EQ(depth_entries(), before);
    draw(add, corner(0, 0, 0.2f), corner(200, 0, 0.2f), corner(0, 100, 0.2f));  // behind: hidden
    EXPECT_EQ(pixel(10, 10), 0x101213u);
}

// Uses a bare raster_state, without the fixture: set_depth_step(4, 10) gives 1/4, and a new frame
// adds it to the offset. A second set_target resets both the offset and the step to 0, and records
// the frame's pixels and size.
TEST(depth_target, set_target_zeroes_the_offset_and_step) {
    imagebuffer frame(8, 8);
    depthbuffer depth(8, 8);
    raster_state raster;
    set_target(raster, frame, depth);
    set_depth_step(raster, 4.0f, 10.0f);
    EXPECT_EQ(raster.depth_step, 0.25f);
    end_frame(raster);
    begin_drawing(raster);
    EXPECT_EQ(raster.depth_offset, 0.25f);
    set_target(raster, frame, depth);
    EXPECT_EQ(raster.depth_offset, 0.0f);
    EXPECT_EQ(raster.depth_step, 0.0f);
    EXPECT_EQ(raster.pixels, frame.pixels);
    EXPECT_EQ(raster.width, 8);
    EXPECT_EQ(raster.height, 8);
}

}  // namespace
