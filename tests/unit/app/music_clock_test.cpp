#include "app/music_clock.h"

#include <gtest/gtest.h>

namespace {
constexpr int rate = 22050;
constexpr int64_t block = 1024;
}  // namespace

TEST(music_clock, ReadsZeroUntilTheOutputHasPlayedSomething) {
    simulated_ticks system;
    music_clock clock(system);
    clock.begin(rate, block);
    EXPECT_EQ(clock.now_ms(), 0.0);
    system.advance(500);
    EXPECT_EQ(clock.now_ms(), 0.0);  // the output is open but nothing was handed over
    clock.block_written(block);
    system.advance(20);
    EXPECT_EQ(clock.now_ms(), 0.0);  // the first block sits in the buffer for the latency
}

// At each block the output has played what was handed over before, less its buffer; between two blocks
// the position moves on with the system clock, but not past the block being played.
TEST(music_clock, FollowsTheBlocksLessTheLatency) {
    simulated_ticks system;
    music_clock clock(system);
    clock.begin(rate, block);
    for (int i = 0; i < 5; ++i) {
        clock.block_written(block);
        system.advance(10);
    }
    // 4 blocks before the last, one of them still in the buffer, and 10 ms since
    EXPECT_DOUBLE_EQ(clock.played_frames(), 3 * block + 10 * rate / 1000.0);
    EXPECT_DOUBLE_EQ(clock.now_ms(), (3 * block + 220.5) * 1000.0 / rate);
    system.advance(500);  // the next block is late: the position waits at the end of this one
    EXPECT_DOUBLE_EQ(clock.played_frames(), 4 * block);
    clock.block_written(block);
    EXPECT_DOUBLE_EQ(clock.played_frames(), 4 * block);
}

// A pass of the module at 22050 Hz is 1 984 500 frames: exactly 90 000 ms of the show's clock, however many
// passes have been played.
TEST(music_clock, APassOfTheModuleIsNinetySecondsOnTheGrid) {
    simulated_ticks system;
    music_clock clock(system);
    clock.begin(rate, 0);
    const int64_t pass = 1984500;
    for (int64_t written = 0; written < 3 * pass; written += 441) clock.block_written(441);  // a tick each
    EXPECT_EQ(clock.now_ms(), 3 * 90000.0 - 20.0);
    system.advance(1000);
    EXPECT_EQ(clock.now_ms(), 3 * 90000.0);
}
