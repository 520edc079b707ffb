/*
 * Builds loop checkpoints on a second thread: load runs on the caller's thread, start launches
 * run, and run plays frames and passes a snapshot to hand_over at each slot boundary. take,
 * building and wait let the caller collect them under mutex_. handed_count_ against taken_count_
 * tells whether any handover has not been taken yet.
 */
#include "app/checkpoint_builder.h"

#include "app/intro.h"
#include "base/fatal_error.h"

checkpoint_builder::checkpoint_builder(int32_t fps, int64_t interval, std::size_t slot_count)
    : platform_(fps), interval_(interval), slot_count_(slot_count), handed_(slot_count) {}

load_report checkpoint_builder::load(const intro_settings& settings) {
    // Error messages stay with the window they belonged to: this platform has none.
    const window_handle owner = error_owner();
    loaded_show loaded = intro_load(platform_, settings);
    set_error_owner(owner);
    show_ = std::move(loaded.show);
    return std::move(loaded.report);
}

void checkpoint_builder::start() {
    thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

void checkpoint_builder::run(std::stop_token stop) {
    int64_t frame = 0;
    for (std::size_t slot = 0; slot < slot_count_; ++slot) {
        // Slot k is handed over once frames 0 to k x interval - 1 are drawn. With interval 100,
        // slot 0 goes before any frame and slot 2 goes after frame 199.
        for (; frame < int64_t(slot) * interval_; ++frame) {
            if (stop.stop_requested()) break;
            intro_loop_turn(*show_);
            drawn_.store(frame + 1, std::memory_order_release);
        }
        // A stop leaves frame short of the boundary; breaking here keeps that part-way state from
        // being handed over as the slot.
        if (frame < int64_t(slot) * interval_) break;
        hand_over(slot);
    }
    {
        const std::lock_guard lock(mutex_);
        ended_ = true;
    }
    handed_over_.notify_all();
}

void checkpoint_builder::hand_over(std::size_t slot) {
    auto snapshot = std::make_unique<show_snapshot>();
    save_show(*show_, *snapshot);
    {
        const std::lock_guard lock(mutex_);
        handed_[slot] = std::move(snapshot);
        ++handed_count_;
    }
    handed_over_.notify_all();
}

void checkpoint_builder::take(slots& into) {
    const std::lock_guard lock(mutex_);
    if (taken_count_ == handed_count_) return;
    for (std::size_t i = 0; i < handed_.size() && i < into.size(); ++i) {
        if (!handed_[i]) continue;
        // A slot the taker already fills keeps its snapshot, and the one just handed over is
        // freed.
        if (!into[i]) into[i] = std::move(handed_[i]);
        else handed_[i].reset();
    }
    taken_count_ = handed_count_;
}

bool checkpoint_builder::building() const {
    const std::lock_guard lock(mutex_);
    return !ended_ || taken_count_ < handed_count_;
}

void checkpoint_builder::wait(clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    handed_over_.wait_until(lock, deadline, [&] { return ended_ || taken_count_ < handed_count_; });
}
