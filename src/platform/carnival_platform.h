#pragma once
#include <SDL.h>

#include "app/intro_platform.h"
#include "app/music_clock.h"
#include "app/tick_source.h"
#include "display/display_mode.h"
#include "platform/module_player.h"

// The show's surroundings on SDL2 and libopenmpt: the main window, the presenter, the music, the
// process priority and the close request.
class carnival_platform final : public intro_platform {
public:
    // chosen: the display record from the setup dialog (or the command line's defaults).
    carnival_platform(const display_settings& chosen, bool sound_off);
    ~carnival_platform() override;

    // Opens the main window "Pixel carnival": a centred, resizable window whose client area is the mode,
    // or the desktop in full screen without a cursor.
    void open_window();

    window_handle main_window() override { return window_; }
    // While the music plays, its played position; without sound, the system clock.
    tick_source& ticks() override;
    imagebuffer& display_create(const intro_settings& settings) override;
    void display_present() override;
    void raise_priority() override;
    bool sound_init(int mixing_rate) override;
    bool sound_load_song(const char* path) override;
    void sound_play_song() override;
    int sound_get_master_volume() override;
    void sound_set_master_volume(int volume) override;
    void post_close() override;

    // The event type of the close request (a left click, the end of the ending).
    Uint32 close_event() const { return close_event_; }
    bool full_screen() const { return chosen_.full_screen != 0; }
    bool sound_off() const { return sound_off_; }

    // Releases the display, then frees the song and closes the sound (when the sound was on).
    void release();

private:
    void hold_for_screenshot();

    display_settings chosen_;
    monotonic_ticks ticks_;
    precise_ticks fine_ticks_;
    music_clock music_ticks_{fine_ticks_};
    bool music_time_ = false;  // the output is open: the show's time is the music's
    bool sound_off_;
    SDL_Window* window_ = nullptr;
    Uint32 close_event_;
    module_player music_;
    imagebuffer* frame_ = nullptr;
    int traced_width_ = -1, traced_height_ = -1;  // the window size last noted for the tests
    int holds_ = 0;                                // pictures held for the tests so far
};
