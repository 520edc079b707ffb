#pragma once
#include <memory>

#include "app/intro_platform.h"
#include "app/tick_source.h"
#include "display/imagebuffer.h"
#include "platform/web/canvas.h"
#include "platform/web/web_music.h"

// The page's clock: the browser's high-resolution time in milliseconds, cut to 32 bits like the tick count.
class page_ticks final : public tick_source {
public:
    double now_ms() override;
};

// The show's surroundings in a web page: the page's clock, the canvas, the music through Web Audio.
// Frames are drawn one per animation frame of the browser; the close request is kept for the page's
// loop to see.
class web_platform final : public intro_platform {
public:
    explicit web_platform(page_canvas& canvas) : canvas_(canvas) {}

    window_handle main_window() override { return nullptr; }
    tick_source& ticks() override { return ticks_; }
    imagebuffer& display_create(const intro_settings& settings) override;
    void display_present() override;
    void raise_priority() override {}
    bool sound_init(int mixing_rate) override { return music_.init(mixing_rate); }
    bool sound_load_song(const char* path) override { return music_.load_song(path); }
    void sound_play_song() override { music_.play_song(); }
    int sound_get_master_volume() override { return music_.master_volume(); }
    void sound_set_master_volume(int volume) override { music_.set_master_volume(volume); }
    void post_close() override { close_requested_ = true; }

    web_music& music() { return music_; }
    bool close_requested() const { return close_requested_; }
    // For the next run of the show in the same page.
    void reset() { close_requested_ = false; }

private:
    page_canvas& canvas_;
    page_ticks ticks_;
    web_music music_;
    std::unique_ptr<imagebuffer> frame_;
    bool close_requested_ = false;
};
