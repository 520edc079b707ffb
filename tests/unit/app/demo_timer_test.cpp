#include "app/demo_timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>

TEST(demo_timer, NormalisedTimeFollowsTheTicksEvenAcrossTheWrap) {
    struct { uint32_t start, later; double duration, want; } cases[] = {
        {1000, 46000, 90.0, 0.5},
        {0, 90000, 90.0, 1.0},
        {5, 5, 16.0, 0.0},
        {0xFFFFFF00u, 0xFFFFFF00u + 8000u, 16.0, 0.5},  // 8 s, wrapping through 0
        {0xFFFFFFFFu, 0x00000000u, 1.0, 0.001},
        {100, 100 + 135000, 90.0, 1.5},  // keeps growing past 1 until restarted
    };
    for (auto c : cases) {
        simulated_ticks ticks;
        ticks.set(c.start);
        demo_timer clock(ticks);
        clock.set_duration(c.duration);
        clock.start();
        EXPECT_EQ(clock.start_tick(), c.start);
        ticks.set(c.later);
        EXPECT_DOUBLE_EQ(clock.tick(), c.want) << c.start << " -> " << c.later;
        EXPECT_DOUBLE_EQ(clock.elapsed_seconds(), c.want * c.duration);
    }
}

TEST(demo_timer, FramesCountTicksSinceTheDurationWasSet) {
    simulated_ticks ticks;
    demo_timer clock(ticks);
    clock.set_duration(90.0);
    clock.start();
    EXPECT_EQ(clock.frames(), 0);
    EXPECT_EQ(clock.elapsed_ms(), 0);
    EXPECT_TRUE(std::isnan(clock.average_fps()));  // 0 frames in 0 seconds
    for (int i = 0; i < 50; ++i) {
        ticks.advance(20);
        clock.tick();
    }
    EXPECT_EQ(clock.frames(), 50);
    EXPECT_DOUBLE_EQ(clock.average_fps(), 50.0);
    clock.start();  // start alone keeps counting
    ticks.advance(500);
    clock.tick();
    EXPECT_EQ(clock.frames(), 51);
    EXPECT_DOUBLE_EQ(clock.average_fps(), 102.0);
    clock.set_duration(16.0);
    EXPECT_EQ(clock.frames(), 0);
    EXPECT_DOUBLE_EQ(clock.duration(), 16.0);
}

TEST(demo_timer, TwoTicksWithinOneMillisecondGiveTheSameTime) {
    simulated_ticks ticks;
    ticks.set(777);
    demo_timer clock(ticks);
    clock.set_duration(90.0);
    clock.start();
    ticks.advance(450);
    const double first = clock.tick();
    EXPECT_EQ(clock.tick(), first);
    EXPECT_EQ(clock.frames(), 2);
}

TEST(demo_timer, SlowFrameOvershootsAndTheRestartBeginsAgainAtZero) {
    simulated_ticks ticks;
    demo_timer clock(ticks);
    clock.set_duration(90.0);
    clock.start();
    ticks.advance(89000);
    EXPECT_LT(clock.tick(), 1.0);
    ticks.advance(3000);  // one frame of three seconds
    const double t = clock.tick();
    EXPECT_DOUBLE_EQ(t, 92.0 / 90.0);
    clock.set_duration(90.0);
    clock.start();
    ticks.advance(900);
    EXPECT_DOUBLE_EQ(clock.tick(), 0.01);
}

TEST(tick_source, SimulatedTicksMoveOnlyWhenTold) {
    simulated_ticks ticks;
    EXPECT_EQ(ticks.now_ms(), 0u);
    ticks.advance(40);
    ticks.advance(2);
    EXPECT_EQ(ticks.now_ms(), 42u);
    ticks.set(0xFFFFFFF0u);
    ticks.advance(0x20);
    EXPECT_EQ(ticks.now_ms(), 0x10u);
    // between whole milliseconds: frame 7 of 60 a second begins at 116.666... ms
    ticks.set(7 * 1000.0 / 60);
    EXPECT_EQ(ticks.now_ms(), 7000.0 / 60);
    ticks.set(tick_wrap_ms + 0.25);
    EXPECT_EQ(ticks.now_ms(), 0.25);
}

TEST(demo_timer, FractionalTicksGiveTheExactTime) {
    simulated_ticks ticks;
    ticks.set(tick_wrap_ms - 1000.0 / 3);  // a third of a second before the wrap
    demo_timer clock(ticks);
    clock.set_duration(1.0);
    clock.start();
    // near 2^32 ms a double still holds the time to a microsecond
    ticks.advance(1000.0 / 60);
    EXPECT_NEAR(clock.tick(), 1.0 / 60, 1e-9);
    ticks.advance(1000.0 / 2);  // through the wrap
    EXPECT_NEAR(clock.tick(), 1.0 / 60 + 0.5, 1e-9);
}

TEST(tick_source, MonotonicTicksAreTheSteadyClocksMilliseconds) {
    using namespace std::chrono;
    auto ms = [] { return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()); };
    monotonic_ticks ticks;
    const uint32_t before = ms();
    const uint32_t now = ticks.now_ms();
    const uint32_t after = ms();
    EXPECT_LE(uint32_t(now - before), uint32_t(after - before));
}

// The next pass begins where the last one ended on the grid: a frame that ends 3 s past the end of a
// pass leaves the next frame 3 s into the next one, with the frame count restarted.
TEST(demo_timer, NextPassKeepsTheTimePastTheEnd) {
    struct { double start_ms, overshoot_ms; } cases[] = {
        {0, 3000}, {0, 0}, {12345.5, 16.25}, {tick_wrap_ms - 40000, 7.5},  // through the wrap
    };
    for (const auto& c : cases) {
        simulated_ticks ticks;
        ticks.set(c.start_ms);
        demo_timer clock(ticks);
        clock.set_duration(90.0);
        clock.start();
        ticks.advance(50000);
        EXPECT_LT(clock.tick(), 1.0);
        ticks.advance(40000 + c.overshoot_ms);
        EXPECT_GE(clock.tick(), 1.0);
        EXPECT_NEAR(clock.next_pass(), c.overshoot_ms / 90000.0, 1e-12) << c.start_ms;
        EXPECT_EQ(clock.frames(), 0);
        EXPECT_EQ(clock.start_tick(), std::fmod(c.start_ms + 90000, tick_wrap_ms));
        ticks.advance(1000);
        EXPECT_NEAR(clock.tick(), (c.overshoot_ms + 1000) / 90000.0, 1e-12);
        EXPECT_EQ(clock.frames(), 1);
    }
}

// A stall longer than a pass skips whole passes: the clock stays on its grid and the time is below 1.
TEST(demo_timer, NextPassAfterAStallOfSeveralPasses) {
    simulated_ticks ticks;
    demo_timer clock(ticks);
    clock.set_duration(90.0);
    clock.start();
    ticks.advance(3 * 90000 + 500);
    EXPECT_GT(clock.tick(), 3.0);
    EXPECT_NEAR(clock.next_pass(), 500 / 90000.0, 1e-12);
    EXPECT_EQ(clock.start_tick(), 3 * 90000.0);
    // a pass that ended exactly on a frame begins at 0
    ticks.set(4 * 90000.0);
    EXPECT_EQ(clock.tick(), 1.0);
    EXPECT_EQ(clock.next_pass(), 0.0);
}
