#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace openmpt {
class module;
}

// The show's music as playback mixes it: the module decoded by libopenmpt from show time 0 at the
// program's mixing rate, repeating on its own (the picture's restarts do not touch it), each sample scaled
// by the master volume in force at its time. Samples are stereo frames, counted from show time 0. Unlike
// playback it does not dither, so that every run records the same sound.
class soundtrack {
public:
    soundtrack();
    ~soundtrack();
    soundtrack(const soundtrack&) = delete;
    soundtrack& operator=(const soundtrack&) = delete;

    // Loads the module as the player does; false with the reason when it cannot.
    bool open(const std::string& path, int32_t rate, std::string& error);
    int32_t rate() const { return rate_; }

    // The first sample at or after a time of the show.
    int64_t sample_at_ms(double ms) const;
    int64_t sample_at_frame(int64_t frame, int32_t fps) const;

    // From clock_ms of the show on, the music plays at this master volume. Changes come in time order;
    // one thread may tell them while another reads.
    void set_master_volume(int volume, double clock_ms);

    // Mixes the next count samples into out (interleaved 16-bit, left first) and moves on.
    void read(int16_t* out, size_t count);
    // Moves on by count samples, decoding what playback decodes and keeping none of it.
    void skip(int64_t count);
    int64_t position() const { return position_; }

private:
    struct volume_change {
        int64_t sample;
        int volume;
    };
    void apply_volume(int16_t* out, size_t count);

    std::unique_ptr<openmpt::module> module_;
    int32_t rate_ = 0;
    int64_t position_ = 0;
    std::mutex changes_lock_;
    std::vector<volume_change> changes_;  // in time order
    size_t next_change_ = 0;              // the first change not yet in force at position_
    int volume_;                          // in force at position_
};
