#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "video_writer.h"

// Hands pictures from the thread that draws the show to the thread that encodes them, through a ring of
// pictures allocated up front: the drawer waits while every slot is full, the encoder while every slot is
// empty.
class picture_queue {
public:
    struct slot {
        av_frame_ptr picture;
        int64_t frame;      // index from the start of the show
        double clock_ms;    // the show's clock when the picture was presented
    };

    // False from ok() when the pictures could not be allocated.
    picture_queue(size_t slots, int32_t width, int32_t height);
    bool ok() const { return ok_; }

    // The drawer: a free slot to fill (waiting for one), then put it in line. Null once stopped.
    slot* begin_put();
    void end_put();
    // The encoder: the oldest filled slot (waiting for one), then give it back. Null when the queue is
    // closed and empty, or stopped.
    slot* begin_take();
    void end_take();

    // No more pictures: the encoder takes what is left, then sees the end.
    void close();
    // Give up: both sides see the end at once.
    void stop();

private:
    std::vector<slot> slots_;
    bool ok_ = true;
    std::mutex lock_;
    std::condition_variable changed_;
    size_t first_ = 0;   // the oldest filled slot
    size_t filled_ = 0;  // slots in line, from first_
    bool closed_ = false;
    bool stopped_ = false;
};
