/*
 * Tests a bounded queue of picture slots passed from a drawing thread to an encoder thread. The
 * drawer fills a slot between begin_put and end_put, and the encoder reads it between begin_take
 * and end_take. close lets the encoder drain what remains before it gets null, while stop makes
 * both sides return null at once.
 */
#include "picture_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(picture_queue, PicturesArriveInOrderThroughAFewSlots) {
    picture_queue queue(3, 16, 16);
    ASSERT_TRUE(queue.ok());
    std::vector<int64_t> taken;
    std::thread encoder([&] {
        // A null slot ends the loop. After close this happens only once all 200 frames are taken,
        // as the size check below requires.
        while (picture_queue::slot* slot = queue.begin_take()) {
            taken.push_back(slot->frame);
            queue.end_take();
        }
    });
    for (int64_t frame = 0; frame < 200; ++frame) {
        picture_queue::slot* slot = queue.begin_put();
        ASSERT_NE(slot, nullptr);
        slot->frame = frame;
        queue.end_put();
    }
    queue.close();
    encoder.join();
    ASSERT_EQ(taken.size(), 200u);
    for (int64_t frame = 0; frame < 200; ++frame) EXPECT_EQ(taken[static_cast<size_t>(frame)], frame);
}

// An encoder that gives up releases a drawer waiting for room.
TEST(picture_queue, StoppingReleasesAWaitingDrawer) {
    picture_queue queue(2, 16, 16);
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(queue.begin_put(), nullptr);
        queue.end_put();
    }
    std::thread encoder([&] { queue.stop(); });
    // Both slots are full, so this call waits. The test expects it to return null once the other
    // thread calls stop.
    EXPECT_EQ(queue.begin_put(), nullptr);  // all full: waits until stopped
    encoder.join();
    // After stop, taking also yields null, even though two filled slots remain.
    EXPECT_EQ(queue.begin_take(), nullptr);
}
