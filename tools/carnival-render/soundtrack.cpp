#include "soundtrack.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include <libopenmpt/libopenmpt.hpp>

#include "app/master_volume.h"
#include "base/whole_file.h"

soundtrack::soundtrack() : volume_(full_master_volume) {}
soundtrack::~soundtrack() = default;

bool soundtrack::open(const std::string& path, int32_t rate, std::string& error) {
    std::vector<uint8_t> bytes;
    if (load_whole_file(path.c_str(), bytes) != file_read::ok) {
        error = "cannot read the module " + path;
        return false;
    }
    try {
        std::ostringstream log;  // libopenmpt's remarks on the file are no concern of the recording
        module_ = std::make_unique<openmpt::module>(bytes, log);
        module_->set_repeat_count(-1);  // as the player: the music repeats until the program closes
        // libopenmpt dithers with noise seeded anew for every module; without it a recording comes out the
        // same on every run.
        module_->ctl_set_integer("dither", 0);
    } catch (const std::exception& e) {
        error = "cannot play the module " + path + ": " + e.what();
        return false;
    }
    rate_ = rate;
    changes_.reserve(4096);  // the ending sets one a frame: room for it up front at common rates
    return true;
}

// The clock reads n x 1000 / fps ms; the tolerance keeps a time that falls on a sample from rounding up
// to the next one.
int64_t soundtrack::sample_at_ms(double ms) const {
    return static_cast<int64_t>(std::ceil(ms * rate_ / 1000.0 - 1e-6));
}

int64_t soundtrack::sample_at_frame(int64_t frame, int32_t fps) const { return (frame * rate_ + fps - 1) / fps; }

void soundtrack::set_master_volume(int volume, double clock_ms) {
    const std::lock_guard<std::mutex> hold(changes_lock_);
    changes_.push_back({sample_at_ms(clock_ms), volume});
}

void soundtrack::apply_volume(int16_t* out, size_t count) {
    const std::lock_guard<std::mutex> hold(changes_lock_);
    const int64_t end = position_ + static_cast<int64_t>(count);
    for (int64_t at = position_; at < end;) {
        while (next_change_ < changes_.size() && changes_[next_change_].sample <= at)
            volume_ = changes_[next_change_++].volume;
        const int64_t run_end =
            next_change_ < changes_.size() ? std::min(end, changes_[next_change_].sample) : end;
        apply_master_volume(out + 2 * (at - position_), static_cast<size_t>(2 * (run_end - at)), volume_);
        at = run_end;
    }
}

void soundtrack::read(int16_t* out, size_t count) {
    const size_t made = module_->read_interleaved_stereo(rate_, count, out);
    std::memset(out + 2 * made, 0, (count - made) * 2 * sizeof(int16_t));  // a module that stops: silence
    apply_volume(out, count);
    position_ += static_cast<int64_t>(count);
}

void soundtrack::skip(int64_t count) {
    int16_t scratch[2 * 1024];
    while (count > 0) {
        const size_t part = static_cast<size_t>(std::min<int64_t>(count, 1024));
        read(scratch, part);
        count -= static_cast<int64_t>(part);
    }
}
