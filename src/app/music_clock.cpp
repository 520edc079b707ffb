/*
 * Estimates the audio output's played position from the blocks the audio thread reports, moving on
 * with the system clock between them. Every field is read and written under one mutex. begin must
 * come first; then the audio thread calls block_written while any thread reads.
 */
#include "app/music_clock.h"

#include <algorithm>
#include <cmath>

void music_clock::begin(int rate, int64_t latency_frames) {
    std::lock_guard lock(mutex_);
    rate_ = rate;
    latency_ = latency_frames;
    written_ = block_ = 0;
    block_ms_ = 0;
    any_block_ = false;
    last_read_ = 0;
}

void music_clock::block_written(int64_t frames) {
    const double now = system_->now_ms();
    std::lock_guard lock(mutex_);
    // The block before this one now counts as wholly handed over; the first block has nothing
    // before it.
    if (any_block_) written_ += block_;
    block_ = frames;
    block_ms_ = now;
    any_block_ = true;
}

double music_clock::played_frames() {
    std::lock_guard lock(mutex_);
    return read_locked();
}

double music_clock::now_ms() {
    std::lock_guard lock(mutex_);
    const double frames = read_locked();
    return rate_ > 0 ? std::fmod(frames * 1000.0 / rate_, tick_wrap_ms) : 0.0;
}

double music_clock::read_locked() {
    if (!any_block_ || rate_ <= 0) return last_read_;
    const double now = system_->now_ms();
    double since_ms = now - block_ms_;
    // A negative span means the system time wrapped around since the block was handed over.
    if (since_ms < 0) since_ms += tick_wrap_ms;
    const double moved = std::min(since_ms * rate_ / 1000.0, double(block_));
    // At 48000 Hz, 10 ms after a 1024-frame block moves 480 frames. The max keeps a read from
    // going back when a new block lands.
    last_read_ = std::max(last_read_, double(written_ - latency_) + moved);
    return last_read_;
}

