#pragma once
#include <cstdint>
#include <string>

#include "base/fatal_error.h"
#include "app/tick_source.h"

class imagebuffer;

// What the user chose before the show (the setup dialog or the command line).
struct intro_settings {
    bool full_screen = false;
    bool sound_off = false;
    int32_t width = 320;
    int32_t height = 240;
    std::string data_dir = "Data";  // the folder of every data file, without a trailing slash
};

// The services the show needs from its surroundings. The windowed program implements them on SDL2 and
// libopenmpt; the headless renderer implements them with a simulated clock, writing frames to files.
class intro_platform {
public:
    virtual ~intro_platform() = default;

    // Owner of message boxes (the main window), or null.
    virtual window_handle main_window() = 0;

    // The millisecond count that the show's clocks read: the wall clock, or a simulated one.
    virtual tick_source& ticks() = 0;

    // Display: gives the frame imagebuffer the show draws into (owned by the platform, of the settings'
    // size), and presents it each time it is asked. A show loaded again on the same platform may get the
    // same frame.
    virtual imagebuffer& display_create(const intro_settings& settings) = 0;
    virtual void display_present() = 0;

    // The frame's pixels are complete; its clocks are read next, then it is presented. A simulated clock
    // moves on to the end of the frame here, so that the time read at the end of a frame is when the next
    // one begins. The real clock moves by itself.
    virtual void frame_drawn() {}

    // Best effort: a refusal is ignored.
    virtual void raise_priority() = 0;

    // Sound, with the module player's semantics: init reports success, load_song reports whether a song
    // exists, the master volume is an integer (0..256), read and set while playing.
    virtual bool sound_init(int mixing_rate) = 0;
    virtual bool sound_load_song(const char* path) = 0;
    virtual void sound_play_song() = 0;
    virtual int sound_get_master_volume() = 0;
    virtual void sound_set_master_volume(int volume) = 0;

    // The show has ended: the main window should close (the ending's last step).
    virtual void post_close() = 0;
};
