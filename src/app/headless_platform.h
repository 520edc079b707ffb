#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/intro_platform.h"
#include "app/master_volume.h"
#include "app/tick_source.h"
#include "display/imagebuffer.h"

// The show's surroundings with no window and no sound device. Time is simulated: frame n lasts from
// n / fps to (n + 1) / fps seconds. The clock reads the frame's beginning while it is being drawn and its
// end once its pixels are complete, so frame n is the show at exactly n / fps (the ending's clock
// included), as playback at that rate draws it. Sound is silent but keeps the module player's state (the
// song must exist; the volume can be read back), and tells a listener every master-volume change with the
// clock time it happened at, so that a recorder can mix the music as playback would.
class headless_platform : public intro_platform {
public:
    explicit headless_platform(int32_t fps);

    // Sees every presented frame with its index from the start of the show; set before the first frame.
    using frame_sink = std::function<void(const imagebuffer& frame, int64_t index)>;
    void set_frame_sink(frame_sink sink) { sink_ = std::move(sink); }

    // Hears every master-volume change (already clamped as the player clamps it) with the simulated clock.
    using volume_sink = std::function<void(int volume, double clock_ms)>;
    void set_volume_sink(volume_sink sink) { volume_sink_ = std::move(sink); }

    int64_t frames_presented() const { return presented_; }
    // Puts the clock at the beginning of frame index, as if index frames had been presented: for drivers
    // that put the show back to the state it had there.
    void set_frames_presented(int64_t index);
    // When frame index begins, in ms of the simulated clock (index x 1000 / fps).
    double frame_start_ms(int64_t index) const;
    bool close_requested() const { return closed_; }
    int master_volume() const { return volume_; }
    int mixing_rate() const { return rate_; }  // 0 before the sound started
    const std::string& song_path() const { return song_path_; }
    bool song_playing() const { return playing_; }
    simulated_ticks& clock() { return clock_; }

    window_handle main_window() override { return nullptr; }
    tick_source& ticks() override { return clock_; }
    imagebuffer& display_create(const intro_settings& settings) override;
    void frame_drawn() override;
    void display_present() override;
    void raise_priority() override {}
    bool sound_init(int mixing_rate) override;
    bool sound_load_song(const char* path) override;
    void sound_play_song() override { playing_ = !song_path_.empty(); }
    int sound_get_master_volume() override { return volume_; }
    void sound_set_master_volume(int volume) override;
    void post_close() override { closed_ = true; }

private:
    int32_t fps_;
    simulated_ticks clock_;
    std::unique_ptr<imagebuffer> frame_;
    frame_sink sink_;
    volume_sink volume_sink_;
    int64_t presented_ = 0;
    int rate_ = 0;
    std::string song_path_;
    bool playing_ = false;
    bool closed_ = false;
    int volume_ = full_master_volume;
};
