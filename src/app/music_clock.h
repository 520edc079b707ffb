#pragma once
#include <cstdint>
#include <mutex>

#include "app/tick_source.h"

// The show's time while the music plays: the position the audio output has played, in milliseconds of
// its frames, so that the picture follows the music whatever the sound card's clock does. The audio
// callback reports every block of music it hands to the output; what the output has played at that
// moment is everything handed over before, less the constant latency of the output's buffer. Between two
// blocks the position moves on with the system clock, but never past the block being played, and it
// never goes back. It reads 0 until the output has played something. The callback and the reader may
// run on different threads.
class music_clock final : public tick_source {
public:
    // system: a clock with fractions of a millisecond, to move on with between two blocks.
    explicit music_clock(tick_source& system) : system_(&system) {}

    // The output opened at this rate with this latency: the position starts again at 0.
    void begin(int rate, int64_t latency_frames);
    // Audio thread: `frames` frames of music are handed to the output now.
    void block_written(int64_t frames);

    // The output frames played, as now_ms reads them.
    double played_frames();
    double now_ms() override;

private:
    double read_locked();

    tick_source* system_;
    std::mutex mutex_;  // the fields below, between the audio thread and the reader
    int rate_ = 0;
    int64_t latency_ = 0;
    int64_t written_ = 0;  // frames handed over before the last block
    int64_t block_ = 0;    // frames of the last block
    double block_ms_ = 0;  // system time when it was handed over
    bool any_block_ = false;
    double last_read_ = 0;  // frames: the reader's last position
};
