/*
 * Turns a libopenmpt module into interleaved 16-bit stereo at the output rate. The module is
 * either read directly at that rate, or read at a whole multiple of it into wide_ and averaged
 * down.
 */
#include "platform/module_decoder.h"

#include <algorithm>

void module_decoder::set_output(int rate, std::size_t block_frames) {
    rate_ = rate;
    // For example, 11025 gives 2 and 7350 gives 3, while 44100, 22050 or 0 give 1 and are read
    // directly.
    factor_ = rate > 0 && rate < module_rate && module_rate % rate == 0 ? module_rate / rate : 1;
    // Holds one block at the decode rate, two samples per frame: 1024 frames at factor 2 need 4096
    // samples.
    wide_.assign(factor_ > 1 ? std::max<std::size_t>(block_frames, 1) * std::size_t(factor_) * 2 : 0, 0);
}

std::size_t module_decoder::decode(openmpt::module& module, int16_t* out, std::size_t frames) {
    if (factor_ == 1) return module.read_interleaved_stereo(rate_, frames, out);
    const std::size_t factor = std::size_t(factor_), chunk = wide_.size() / (2 * factor);
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t want = std::min(chunk, frames - done);
        // Dividing by factor counts only whole output frames, so an incomplete trailing group of
        // decoded frames is dropped.
        const std::size_t got = module.read_interleaved_stereo(decode_rate(), want * factor, wide_.data()) / factor;
        for (std::size_t i = 0; i < got; ++i) {
            for (std::size_t c = 0; c < 2; ++c) {
                int sum = 0;
                for (std::size_t k = 0; k < factor; ++k) sum += wide_[2 * (i * factor + k) + c];
                // Integer division truncates toward zero, so (3 + -4) / 2 gives 0.
                out[2 * (done + i) + c] = static_cast<int16_t>(sum / factor_);
            }
        }
        done += got;
        // The module gave fewer frames than asked, so it has ended and nothing more is read.
        if (got < want) break;
    }
    return done;
}
