#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <libopenmpt/libopenmpt.hpp>

// Decodes a module into 16-bit stereo frames at the output's rate. Each tick of the module is a whole
// number of frames at 22050 Hz (441 of them at 125 BPM), so a pass lasts exactly its length there; at a
// rate that divides it (11025 Hz) a tick would round down (to 220 frames, every 90-second pass 0.2 s
// short), so the module is decoded at 22050 Hz and each output frame is the mean of the frames it spans.
class module_decoder {
public:
    static constexpr int module_rate = 22050;

    // For an output at this rate taking at most this many frames a block (the buffers are made here).
    void set_output(int rate, std::size_t block_frames);
    int output_rate() const { return rate_; }
    int decode_rate() const { return rate_ * factor_; }

    // Frames of the module for the output; returns how many the module gave.
    std::size_t decode(openmpt::module& module, int16_t* out, std::size_t frames);

private:
    int rate_ = 0;
    int factor_ = 1;
    std::vector<int16_t> wide_;  // decoded frames before averaging
};
