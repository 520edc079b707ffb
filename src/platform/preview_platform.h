#pragma once
#include <SDL.h>

#include "app/headless_platform.h"
#include "platform/module_player.h"

// The previewer's surroundings: the simulated clock and the buffers of the headless platform (the
// previewer puts the clock where the frame it draws belongs), with the music decoded by libopenmpt and,
// with an output, really played, which the previewer pauses and moves; its window owns message boxes.
// Without an output (the data check) the module is still read and parsed, so a broken one is found.
class preview_platform final : public headless_platform {
public:
    preview_platform(int32_t fps, bool audio_output) : headless_platform(fps), audio_output_(audio_output) {}

    void set_window(SDL_Window* window) { window_ = window; }
    module_player& music() { return music_; }

    window_handle main_window() override { return window_; }
    // The output opens once; a reload finds it open at the rate it asks for.
    bool sound_init(int mixing_rate) override;
    bool sound_load_song(const char* path) override { return music_.load_song(path); }
    void sound_play_song() override { music_.play_song(); }
    int sound_get_master_volume() override { return music_.master_volume(); }
    void sound_set_master_volume(int volume) override { music_.set_master_volume(volume); }

private:
    bool audio_output_;
    SDL_Window* window_ = nullptr;
    module_player music_;
};
