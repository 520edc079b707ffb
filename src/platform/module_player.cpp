/*
 * Plays the module through an SDL audio device whose callback, fill, decodes each block on the
 * audio thread. Every main-thread accessor holds the device lock through audio_lock, so the
 * callback never sees module_, playing_, paused_ or volume_ mid-change. init opens the device and
 * sizes the decoder and the clock. load_song and play_song then start the output. close shuts the
 * device before dropping the module and the audio subsystem.
 */
#include "platform/module_player.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "app/master_volume.h"
#include "base/whole_file.h"
#include "platform/module_file.h"

namespace {
class audio_lock {
public:
    // With no open device (0) the lock does nothing, so the setters also work before init and
    // after close.
    explicit audio_lock(SDL_AudioDeviceID device) : device_(device) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~audio_lock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    audio_lock(const audio_lock&) = delete;
    audio_lock& operator=(const audio_lock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

}  // namespace

module_player::~module_player() { close(); }

bool module_player::init(int mixing_rate) {
    // A second init first closes the device that the first one opened.
    close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    audio_subsystem_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = mixing_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &module_player::fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the output needs, so the mixing rate is the one asked.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio_subsystem_ = false;
        return false;
    }
    rate_ = mixing_rate;
    // obtained.samples is the largest block the callback asks for, so the decoder's wide buffer is
    // sized from it.
    decoder_.set_output(mixing_rate, obtained.samples);
    if (clock_) clock_->begin(mixing_rate, obtained.samples);
    return true;
}

bool module_player::load_song(const char* path) {
    std::vector<uint8_t> bytes;
    if (load_whole_file(path, bytes) != file_read::ok) return false;
    std::unique_ptr<openmpt::module> loaded = parse_module(bytes);
    if (!loaded) return false;
    // The file is parsed outside the lock; only the swap holds it, so the audio thread waits
    // briefly.
    audio_lock lock(device_);
    module_ = std::move(loaded);
    playing_ = false;
    return true;
}

void module_player::play_song() {
    {
        audio_lock lock(device_);
        if (!module_) return;
        playing_ = true;
    }
    // An SDL device opens paused, so fill does not run until this unpause.
    if (device_) SDL_PauseAudioDevice(device_, 0);
}

bool module_player::playing() {
    audio_lock lock(device_);
    return playing_;
}

int module_player::master_volume() {
    audio_lock lock(device_);
    return volume_;
}

void module_player::set_master_volume(int volume) {
    audio_lock lock(device_);
    volume_ = clamp_master_volume(volume);
}

void module_player::set_paused(bool paused) {
    audio_lock lock(device_);
    paused_ = paused;
}

void module_player::set_position(double seconds) {
    audio_lock lock(device_);
    if (!module_) return;
    const double length = module_->get_duration_seconds();
    // The position wraps, so 100 s in a 90-second song becomes 10 s; a song with no length goes to
    // 0.
    module_->set_position_seconds(length > 0 ? std::fmod(seconds, length) : 0.0);
}

void module_player::free_song() {
    audio_lock lock(device_);
    playing_ = false;
    module_.reset();
}

void module_player::close() {
    // Closing first ensures that no callback is running when the module is dropped below.
    if (device_) SDL_CloseAudioDevice(device_);  // waits for the callback to finish
    device_ = 0;
    module_.reset();
    playing_ = false;
    if (audio_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio_subsystem_ = false;
    rate_ = 0;
}

// Runs on SDL's audio thread with the device lock held.
void module_player::fill(void* self, Uint8* stream, int length) {
    auto& player = *static_cast<module_player*>(self);
    auto* samples = reinterpret_cast<int16_t*>(stream);
    // Each stereo frame is 4 bytes: a 4096-byte block holds 1024 frames.
    std::size_t frames = std::size_t(length) / (2 * sizeof(int16_t));
    std::size_t written = 0;
    if (player.playing_ && !player.paused_ && player.module_) {
        written = player.decoder_.decode(*player.module_, samples, frames);
        apply_master_volume(samples, 2 * written, player.volume_);
        // Only decoded frames reach the clock, so silence while paused or stopped does not advance
        // the show's time.
        if (player.clock_) player.clock_->block_written(int64_t(written));
    }
    // Any frames not decoded, or the whole block when nothing plays, are filled with silence.
    std::memset(samples + 2 * written, 0, (frames - written) * 2 * sizeof(int16_t));
}
