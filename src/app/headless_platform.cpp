#include "app/headless_platform.h"

#include <cstdio>


headless_platform::headless_platform(int32_t fps) : fps_(fps) { clock_.set(0); }

double headless_platform::frame_start_ms(int64_t index) const {
    return static_cast<double>(index) * 1000.0 / fps_;
}

void headless_platform::set_frames_presented(int64_t index) {
    presented_ = index;
    clock_.set(frame_start_ms(index));
}

// A show loaded again keeps the frame: one still running may be drawing into it.
imagebuffer& headless_platform::display_create(const intro_settings& settings) {
    if (!frame_ || frame_->width != settings.width || frame_->height != settings.height) {
        frame_ = std::make_unique<imagebuffer>(settings.width, settings.height);
        frame_->clear(0);
    }
    return *frame_;
}

void headless_platform::frame_drawn() { clock_.set(frame_start_ms(presented_ + 1)); }

// The clock already reads the end of the frame (the beginning of the next), also when a driver presents
// without drawing.
void headless_platform::display_present() {
    if (sink_) sink_(*frame_, presented_);
    ++presented_;
    clock_.set(frame_start_ms(presented_));
}

bool headless_platform::sound_init(int mixing_rate) {
    rate_ = mixing_rate > 0 ? mixing_rate : 0;
    return rate_ > 0;
}

bool headless_platform::sound_load_song(const char* path) {
    std::FILE* f = rate_ > 0 ? std::fopen(path, "rb") : nullptr;
    if (f) std::fclose(f);
    song_path_ = f ? path : "";
    return f != nullptr;
}

void headless_platform::sound_set_master_volume(int volume) {
    volume_ = clamp_master_volume(volume);
    if (volume_sink_) volume_sink_(volume_, clock_.now_ms());
}
