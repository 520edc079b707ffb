#pragma once
#include <SDL.h>

#include "app/headless_platform.h"
#include "platform/module_player.h"

// The previewer's surroundings: the simulated clock and the buffers of the headless platform (the
// previewer puts the clock where the frame it draws belongs), with the music really played, which the
// previewer pauses and moves, and its window as the owner of message boxes.
class preview_platform final : public headless_platform {
public:
    explicit preview_platform(int32_t fps) : headless_platform(fps) {}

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
    SDL_Window* window_ = nullptr;
    module_player music_;
};
