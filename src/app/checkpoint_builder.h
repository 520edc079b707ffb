#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "app/headless_platform.h"
#include "app/intro_show.h"
#include "app/show_snapshot.h"

// The loop's checkpoints built on a thread of its own: a second show, loaded from the same data on a
// platform of its own, plays the loop's first pass from its start and hands over the state before every
// `interval`-th frame as it passes it (show_snapshot, each allocated once). The show is loaded on the
// caller's thread and the thread starts only with start(): loading fills tables the engine shares between
// shows, so no load may overlap another show's drawing. Destroying the builder stops the thread at its
// next frame and waits for it.
class checkpoint_builder {
public:
    using clock = std::chrono::steady_clock;
    using slots = std::vector<std::unique_ptr<show_snapshot>>;

    // slot_count checkpoints: the states before frames 0, interval, 2 x interval, ...
    checkpoint_builder(int32_t fps, int64_t interval, std::size_t slot_count);
    checkpoint_builder(const checkpoint_builder&) = delete;
    checkpoint_builder& operator=(const checkpoint_builder&) = delete;

    // Loads the show (the owner of error messages stays as it was); the failures as intro_load returns
    // them. A builder whose load failed is not to be started.
    load_report load(const intro_settings& settings);
    void start();

    // Moves the checkpoints handed over since the last call into the empty slots of `into` (slot i: the
    // state before frame i x interval); one the taker already holds is dropped.
    void take(slots& into);
    // Whether checkpoints are still to come or to be taken.
    bool building() const;
    // Frames the thread's show has drawn: the checkpoint of every frame before them is handed over.
    int64_t frames_drawn() const { return drawn_.load(std::memory_order_acquire); }
    // Returns when a checkpoint not taken yet is there, when the thread has ended, or at the deadline.
    void wait(clock::time_point deadline);

private:
    void run(std::stop_token stop);
    void hand_over(std::size_t slot);

    headless_platform platform_;
    std::unique_ptr<intro_show> show_;
    int64_t interval_;
    std::size_t slot_count_;
    std::atomic<int64_t> drawn_{0};

    mutable std::mutex mutex_;
    std::condition_variable handed_over_;
    slots handed_;               // guarded by mutex_
    std::size_t handed_count_ = 0;  // guarded by mutex_
    bool ended_ = false;            // guarded by mutex_
    std::size_t taken_count_ = 0;   // the taker's own

    std::jthread thread_;  // last: stopped and joined before the show goes
};
