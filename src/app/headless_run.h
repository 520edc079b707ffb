#pragma once
#include <cstdint>
#include <limits>

class headless_platform;
struct intro_show;

// Drives a loaded show on a headless platform as playback at its rate draws it: the loop, and from a
// chosen frame on the ending, until the show closes. Frame n is the show at n / fps seconds.
class headless_run {
public:
    static constexpr int64_t no_ending = std::numeric_limits<int64_t>::max();

    // The show must be loaded on this platform. ending_frame: the first frame of the ending, drawn by its
    // first step (no_ending: never).
    headless_run(headless_platform& platform, intro_show& show, int64_t ending_frame)
        : platform_(platform), show_(show), ending_frame_(ending_frame) {}

    // Draws and presents the next frame; false once the show has closed (after the ending's last frame).
    bool step();

private:
    headless_platform& platform_;
    intro_show& show_;
    int64_t ending_frame_;
    bool ending_ = false;
};

// Runs the show from where the platform stands until frame last_drawn has been presented, or the close;
// returns the frames presented.
int64_t run_headless_show(headless_platform& platform, intro_show& show, int64_t last_drawn, int64_t ending_frame);
