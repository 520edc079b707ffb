// The drawing context: its frame, its depth buffer and the rasterizer's registers, one set per owner.
#include <gtest/gtest.h>

#include <bit>

#include "support/failure_text.h"
#include "display/imagebuffer.h"
#include "engine3d/draw_context.h"
#include "raster/rasterizer.h"

namespace {

// A lit triangle over rows 200..229 of a 320 x 240 frame, in front of a cleared depth buffer.
void draw_lit(draw_context& context, material& m, float level) {
    corner3D a, b, c;
    for (corner3D* k : {&a, &b, &c}) {
        k->depth = 1.0f;
        k->red = k->green = k->blue = level * 65536.0f;
    }
    a.x = 100, a.y = 200, b.x = 140, b.y = 200, c.x = 100, c.y = 230;
    select_material(context.raster, &m)(context.raster, &a, &b, &c);
}

TEST(draw_context, set_frame_gives_a_cleared_depth_buffer_of_the_frame_size) {
    imagebuffer frame(320, 240);
    draw_context context;
    set_frame(context, frame);
    ASSERT_NE(context.depth, nullptr);
    EXPECT_EQ(context.depth->width, 320);
    EXPECT_EQ(context.depth->height, 240);
    for (int32_t i = 0; i < context.depth->count; ++i) ASSERT_EQ(context.depth->data[i], 0u);
    EXPECT_EQ(context.raster.pixels, frame.pixels);
    EXPECT_EQ(context.raster.depth, context.depth->data);
    EXPECT_EQ(context.raster.depth_count, 320 * 240);
}

TEST(draw_context, a_new_frame_forgets_what_the_context_drew_before) {
    // Leave the context mid-frame with a material current, drawing into another frame.
    imagebuffer stale_frame(8, 8);
    stale_frame.clear(0);
    draw_context context;
    set_frame(context, stale_frame);
    material rgb = rgb_material();
    ASSERT_EQ(failure_text(prepare_material(rgb)), "");
    begin_drawing(context.raster);
    select_material(context.raster, &rgb);

    imagebuffer frame(320, 240);
    frame.clear(0);
    set_frame(context, frame);
    EXPECT_EQ(context.raster.current, nullptr);
    begin_drawing(context.raster);
    draw_lit(context, rgb, 200.0f);
    end_frame(context.raster);
    EXPECT_EQ(frame.pixels[frame.row_offsets[205] + 105], 0xC8C8C8u);
    EXPECT_EQ(frame.pixels[frame.row_offsets[195] + 105], 0u);
    EXPECT_EQ(stale_frame.pixels[0], 0u);
}

// Two contexts drawing in turn each keep their own target, depth scheme and current material.
TEST(draw_context, two_contexts_draw_side_by_side_without_touching_each_other) {
    imagebuffer first_frame(320, 240), second_frame(320, 240);
    first_frame.clear(0);
    second_frame.clear(0);
    draw_context first, second;
    set_frame(first, first_frame);
    set_frame(second, second_frame);
    material rgb = rgb_material();
    ASSERT_EQ(failure_text(prepare_material(rgb)), "");
    set_depth_step(first.raster, 2.0f, 100.0f);
    set_depth_step(second.raster, 4.0f, 100.0f);
    clear_depth(first.raster, -1.0f);
    clear_depth(second.raster, -1.0f);
    for (int frame = 0; frame < 3; ++frame) {
        begin_drawing(first.raster);
        draw_lit(first, rgb, 100.0f);
        begin_drawing(second.raster);
        draw_lit(second, rgb, 50.0f);
        end_frame(first.raster);
        end_frame(second.raster);
    }
    EXPECT_EQ(first_frame.pixels[first_frame.row_offsets[205] + 105], 0x646464u);
    EXPECT_EQ(second_frame.pixels[second_frame.row_offsets[205] + 105], 0x323232u);
    // Each offset rose by its own step at each of the three frames.
    EXPECT_EQ(depth_offset(first.raster), 1.5f);
    EXPECT_EQ(depth_offset(second.raster), 0.75f);
    EXPECT_EQ(first.depth->data[first.depth->row_offsets[205] + 105], std::bit_cast<uint32_t>(1.5f + 1.0f));
    EXPECT_EQ(second.depth->data[second.depth->row_offsets[205] + 105], std::bit_cast<uint32_t>(0.75f + 1.0f));
}

}  // namespace
