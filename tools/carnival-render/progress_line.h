#pragma once
#include <chrono>
#include <cstdint>

// How far a long run has come, on one line of stderr that rewrites itself: frames done of the total,
// frames per second, time left. Only on a terminal: nothing at all when stderr is a file or a pipe.
class progress_line {
public:
    explicit progress_line(int64_t total_frames);
    // At most a few redraws a second, whatever the frame rate.
    void update(int64_t frames_done);
    // Erases the line.
    void clear();

private:
    using clock = std::chrono::steady_clock;
    bool terminal_;
    bool shown_ = false;
    int64_t total_;
    clock::time_point start_;
    clock::time_point next_draw_;
};
