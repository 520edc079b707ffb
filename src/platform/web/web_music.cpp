/*
 * Feeds the page's Web Audio output from a libopenmpt module. init opens the output and remembers
 * the rate, load_song parses a module, and play_song starts playback only when both a module and
 * an open output exist. pump, called every animation frame, decodes fixed chunks until the page's
 * wanted count is covered.
 */
#include "platform/web/web_music.h"

#include <emscripten.h>

#include <cstring>
#include <vector>

#include "base/whole_file.h"
#include "platform/module_file.h"

// The page's side (page.js, Module.page.audio): an AudioContext created on the visitor's gesture.
EM_JS(int, audio_open, (int rate), { return Module.page.audio.open(rate) ? 1 : 0; });
EM_JS(int, audio_frames_wanted, (), { return Module.page.audio.framesWanted(); });
EM_JS(void, audio_queue, (const int16_t* samples, int frames), {
    Module.page.audio.queue(HEAP16.subarray(samples >> 1, (samples >> 1) + 2 * frames), frames);
});
EM_JS(void, audio_close, (), { Module.page.audio.close(); });

bool web_music::init(int mixing_rate) {
    // Whatever was open, including a loaded song, is released first, so init may be called again.
    close();
    if (!audio_open(mixing_rate)) return false;
    rate_ = mixing_rate;
    return true;
}

bool web_music::load_song(const char* path) {
    std::vector<uint8_t> bytes;
    if (load_whole_file(path, bytes) != file_read::ok) return false;
    module_ = parse_module(bytes);
    playing_ = false;
    return module_ != nullptr;
}

void web_music::play_song() { playing_ = module_ != nullptr && rate_ > 0; }

void web_music::pump() {
    if (!playing_) return;
    // Counting down by whole chunks can queue more than asked: 1500 wanted gives two chunks, 2048
    // frames.
    for (int wanted = audio_frames_wanted(); wanted > 0; wanted -= chunk_frames) {
        const std::size_t written = module_->read_interleaved_stereo(rate_, chunk_frames, chunk_.data());
        apply_master_volume(chunk_.data(), 2 * written, volume_);
        // Near the song's end fewer frames come back; the rest of the chunk is zeroed so a full
        // chunk of silence is still queued.
        std::memset(chunk_.data() + 2 * written, 0, (chunk_frames - written) * 2 * sizeof(int16_t));
        audio_queue(chunk_.data(), chunk_frames);
    }
}

void web_music::close() {
    // The page's output is closed only when init opened it.
    if (rate_ > 0) audio_close();
    rate_ = 0;
    playing_ = false;
    module_.reset();
}
