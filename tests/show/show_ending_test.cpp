// The ending: 16 seconds of its own clock over the still running loop, the end picture with its words,
// a fresh loop pass underneath when the main clock reaches 90 seconds, and the close at the end.
#include "app/intro.h"
#include "display/pixel_blend.h"
#include "show_harness.h"

namespace {

constexpr int32_t fps = 20;  // 50 ms a frame

// Loop frames until the one that begins at the given ms of the simulated clock, as the main loop would
// before an Esc pressed at that moment is handled.
void loop_until(headless_platform& platform, intro_show& show, double ms) {
    while (platform.clock().now_ms() < ms) intro_loop_turn(show);
}

TEST(ShowEnding, LastsSixteenSecondsAndRestartsTheLoopUnderIt) {
    headless_platform platform(fps);
    std::vector<double> drawn_with;  // the main clock's t of every ending frame
    drawn_with.reserve(1000);
    bool ending = false;
    std::unique_ptr<intro_show> show;
    platform.set_frame_sink([&](const imagebuffer&, int64_t) {
        if (ending) drawn_with.push_back(show->demo_time);
    });
    show = load_show(platform, show_settings_for(show_data_dir()));
    loop_until(platform, *show, 85000);
    ending = true;
    intro_ending(*show);

    EXPECT_TRUE(platform.close_requested());
    // Iteration k is drawn at u = k / 320 and measures (k + 1) / 320 at its end: iterations 0 to 319
    // are drawn, 16 seconds of frames.
    ASSERT_EQ(drawn_with.size(), 320u);
    EXPECT_EQ(platform.clock().now_ms(), 85000u + 320u * 50u);
    // the main clock reaches 90 s in iteration 100: that frame is drawn at t = 0, then time goes on
    EXPECT_EQ(drawn_with[99], 89950 * 0.001 / 90.0);
    EXPECT_EQ(drawn_with[100], 0.0);
    EXPECT_EQ(drawn_with[101], 50 * 0.001 / 90.0);
    EXPECT_EQ(drawn_with[319], 10950 * 0.001 / 90.0);
    EXPECT_EQ(show->main_clock.frames(), 219);  // ticks since the restart: iterations 101 to 319
}

// Once every tile shows its picture, the frame is the end picture made of the twelve tiles, with the
// words that have arrived added on top.
TEST(ShowEnding, EndPictureWithTheFirstWordAddedOnTop) {
    headless_platform platform(fps);
    imagebuffer captured(320, 240);
    bool ending = false;
    platform.set_frame_sink([&](const imagebuffer& frame, int64_t index) {
        // iteration k of an ending that began at frame 0 is drawn with u = k / 320
        const double u = index / 320.0;
        if (ending && u > 0.72 && u < 0.73) std::copy(frame.pixels, frame.pixels + frame.count, captured.pixels);
    });
    const std::unique_ptr<intro_show> show = load_show(platform, show_settings_for(show_data_dir()));
    ASSERT_EQ(show->frame.width, 320);
    ASSERT_EQ(show->frame.height, 240);
    ending = true;  // Esc during loading: the ending starts right away
    intro_ending(*show);

    const texture& word = show->words[0].picture;
    ASSERT_GT(word.count, 0);
    int32_t checked = 0;
    for (size_t i = 0; i < show->tiles.size(); ++i) {
        const texture& tile = show->tiles[i].picture;
        ASSERT_EQ(tile.width, 80);
        ASSERT_EQ(tile.height, 80);
        const int32_t left = 80 * static_cast<int32_t>(i % 4);
        const int32_t top = 80 * static_cast<int32_t>(i / 4);
        for (int32_t y = 0; y < 80; ++y)
            for (int32_t x = 0; x < 80; ++x) {
                const int32_t fx = left + x, fy = top + y;
                uint32_t expected = tile.pixels[y * 80 + x];
                const int32_t wx = fx - 20, wy = fy - 27;  // the first word stands at (20, 27)
                if (wx >= 0 && wy >= 0 && wx < word.width && wy < word.height)
                    expected = blend_add_bytes(expected, word.pixels[wy * word.width + wx]);
                ASSERT_EQ(captured.pixels[fy * 320 + fx], expected) << "tile " << i + 1 << " at " << fx << ", " << fy;
                ++checked;
            }
    }
    EXPECT_EQ(checked, 320 * 240);
}

}  // namespace
