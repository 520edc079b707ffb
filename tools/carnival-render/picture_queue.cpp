/*
 * Implements the two-thread ring. The drawer fills the slot after the filled run, and the encoder
 * empties the oldest slot. Each change wakes both sides through one condition variable. A slot
 * counts as filled only at end_put, after the drawer has written it.
 */
#include "picture_queue.h"

picture_queue::picture_queue(size_t slots, int32_t width, int32_t height) : slots_(slots) {
    for (slot& s : slots_) {
        s.picture = make_picture(width, height);
        ok_ = ok_ && s.picture;
    }
}

picture_queue::slot* picture_queue::begin_put() {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return stopped_ || filled_ < slots_.size(); });
    // The free slot follows the filled run: with 4 slots, first_ 3 and filled_ 2, it is slot 1.
    return stopped_ ? nullptr : &slots_[(first_ + filled_) % slots_.size()];
}

void picture_queue::end_put() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        ++filled_;
    }
    changed_.notify_all();
}

picture_queue::slot* picture_queue::begin_take() {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return stopped_ || closed_ || filled_ > 0; });
    // A closed queue still hands out its remaining pictures; it returns null only once it is
    // empty.
    return stopped_ || filled_ == 0 ? nullptr : &slots_[first_];
}

void picture_queue::end_take() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        first_ = (first_ + 1) % slots_.size();
        --filled_;
    }
    changed_.notify_all();
}

void picture_queue::close() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        closed_ = true;
    }
    changed_.notify_all();
}

void picture_queue::stop() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        stopped_ = true;
    }
    changed_.notify_all();
}
