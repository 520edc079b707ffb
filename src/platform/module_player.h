#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>

#include <libopenmpt/libopenmpt.hpp>

#include "app/master_volume.h"
#include "app/music_clock.h"
#include "platform/module_decoder.h"

// The music: SDL audio output and a tracker module decoded by libopenmpt inside the audio callback.
// The main thread touches the module and the volume only while holding the audio device's lock.
class module_player {
public:
    module_player() = default;
    module_player(const module_player&) = delete;
    module_player& operator=(const module_player&) = delete;
    ~module_player();

    // The clock told of every block of music the output takes (the show's time follows it); set before init.
    void set_clock(music_clock* clock) { clock_ = clock; }
    // Opens the audio output at this mixing rate (16-bit stereo); false when it cannot be opened. At
    // 11025 Hz the module is decoded at 22050 Hz (module_decoder), so that a pass lasts its exact length.
    bool init(int mixing_rate);
    // Reads and parses a module file; false when it is missing or not a module.
    bool load_song(const char* path);
    void play_song();
    // Master volume 0..256 (256 = as decoded); values outside are clamped.
    int master_volume();
    void set_master_volume(int volume);
    // Held: the output plays silence and the song stays where it is.
    void set_paused(bool paused);
    // Moves the song to this time, taken modulo the song's length (the song loops).
    void set_position(double seconds);
    void free_song();
    void close();

    int mixing_rate() const { return rate_; }
    bool playing();

private:
    static void fill(void* self, Uint8* stream, int length);

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0;
    module_decoder decoder_;
    music_clock* clock_ = nullptr;
    bool audio_subsystem_ = false;
    std::unique_ptr<openmpt::module> module_;
    bool playing_ = false;
    bool paused_ = false;
    int volume_ = full_master_volume;
};
