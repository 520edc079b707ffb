/*
 * Tests frame_viewport, which places a frame in a window of the given size. In a window it scales
 * by the largest whole multiple that fits both dimensions, never below 1, and centres the result,
 * so the offsets go negative when the window is smaller than the frame. In full screen it scales
 * by the largest factor that keeps the aspect ratio and centres the result.
 */
#include "display/frame_viewport.h"

#include <gtest/gtest.h>

TEST(frame_viewport, WindowedScalesByWholeMultiplesCentred) {
    // For 700x500: 700 / 320 = 2 and 500 / 240 = 2, so the frame is 640x480 at ((700 - 640) / 2,
    // (500 - 480) / 2) = (30, 10).
    struct { int w, h; viewport expected; } cases[] = {
        {320, 240, {0, 0, 320, 240}},
        {639, 479, {159, 119, 320, 240}},   // not yet room for twice the size
        {640, 480, {0, 0, 640, 480}},
        {700, 500, {30, 10, 640, 480}},
        {1000, 500, {180, 10, 640, 480}},   // the height limits the multiple
        {1024, 768, {32, 24, 960, 720}},
        {200, 100, {-60, -70, 320, 240}},   // smaller than the frame: never below 1x
    };
    for (auto c : cases) {
        viewport v = frame_viewport(c.w, c.h, 320, 240, false);
        EXPECT_EQ(v.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(v.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(v.width, c.expected.width) << c.w << "x" << c.h;
        EXPECT_EQ(v.height, c.expected.height) << c.w << "x" << c.h;
    }
}

TEST(frame_viewport, FullScreenKeepsTheAspectCentred) {
    struct { int w, h; viewport expected; } cases[] = {
        {1024, 768, {0, 0, 1024, 768}},
        {1920, 1080, {240, 0, 1440, 1080}},  // pillar-boxed
        {1280, 1024, {0, 32, 1280, 960}},    // letter-boxed
        {500, 240, {90, 0, 320, 240}},
    };
    for (auto c : cases) {
        viewport v = frame_viewport(c.w, c.h, 320, 240, true);
        EXPECT_EQ(v.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(v.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(v.width, c.expected.width) << c.w << "x" << c.h;
        EXPECT_EQ(v.height, c.expected.height) << c.w << "x" << c.h;
    }
}
