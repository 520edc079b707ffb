/*
 * Throttles and formats the progress line. update draws at most once every 250 ms, and only when
 * stderr is a terminal; clear erases the line only if something was drawn.
 */
#include "progress_line.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::chrono::milliseconds redraw_interval{250};

}  // namespace

// total is at least 1, and the first draw waits one interval.
progress_line::progress_line(int64_t total_frames)
    : terminal_(::isatty(STDERR_FILENO) == 1), total_(std::max<int64_t>(total_frames, 1)), start_(clock::now()),
      next_draw_(start_ + redraw_interval) {}

void progress_line::update(int64_t frames_done) {
    if (!terminal_) return;
    const clock::time_point now = clock::now();
    if (now < next_draw_) return;
    next_draw_ = now + redraw_interval;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double rate = seconds > 0 ? static_cast<double>(frames_done) / seconds : 0.0;
    // Time left is frames remaining divided by the rate so far: 600 frames left at 120 frames per
    // second gives 5.0 s.
    const double left = rate > 0 ? static_cast<double>(std::max<int64_t>(total_ - frames_done, 0)) / rate : 0.0;
    std::fprintf(stderr, "\rframe %lld of %lld, %.0f frames per second, %.1f s left\033[K",
                 static_cast<long long>(frames_done), static_cast<long long>(total_), rate, left);
    std::fflush(stderr);
    shown_ = true;
}

void progress_line::clear() {
    if (!shown_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    shown_ = false;
}
