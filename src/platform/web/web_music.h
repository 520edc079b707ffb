#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include <libopenmpt/libopenmpt.hpp>

#include "app/master_volume.h"

// The music in the page: the module decoded by libopenmpt on the page's thread, a chunk at a time, and
// handed to the page's Web Audio output, which plays the chunks back to back. pump() keeps a fraction of
// a second queued, so the volume set now is heard that much later (the desktop's device buffer does the
// same). Without the page's audio output (sound refused or off) init fails, as a missing device does.
class web_music {
public:
    web_music() = default;
    web_music(const web_music&) = delete;
    web_music& operator=(const web_music&) = delete;

    // Opens the page's output at this mixing rate (16-bit stereo decoded); false when the page has none.
    bool init(int mixing_rate);
    // Reads and parses a module file; false when it is missing or not a module.
    bool load_song(const char* path);
    void play_song();
    int master_volume() const { return volume_; }
    void set_master_volume(int volume) { volume_ = clamp_master_volume(volume); }
    // Decodes and queues what the output will need before the next call.
    void pump();
    // Stops the output and frees the song.
    void close();

private:
    static constexpr int chunk_frames = 1024;

    std::unique_ptr<openmpt::module> module_;
    int rate_ = 0;
    bool playing_ = false;
    int volume_ = full_master_volume;
    std::array<int16_t, 2 * chunk_frames> chunk_{};
};
