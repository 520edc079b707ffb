#include "platform/module_decoder.h"

#include "base/whole_file.h"
#include "platform/module_file.h"
#include "test_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {
// The test module's one pass: 16 rows of 6 ticks, 441 frames each at 22050 Hz.
constexpr std::size_t pass_22050 = 16 * 6 * 441;

// Undithered: libopenmpt's dither noise is seeded anew for every module and differs from pass to pass.
std::unique_ptr<openmpt::module> undithered(std::span<const uint8_t> file) {
    auto module = parse_module(file);
    if (module) module->ctl_set_integer("dither", 0);
    return module;
}

std::vector<int16_t> decode(int rate, std::size_t frames, std::size_t block) {
    auto module = undithered(make_test_module());
    EXPECT_NE(module, nullptr);
    module_decoder decoder;
    decoder.set_output(rate, block);
    std::vector<int16_t> out(2 * frames);
    for (std::size_t done = 0; done < frames;) {
        const std::size_t n = std::min(block, frames - done);
        EXPECT_EQ(decoder.decode(*module, out.data() + 2 * done, n), n);
        done += n;
    }
    return out;
}
}  // namespace

// At 11025 Hz every output frame is the mean of two frames decoded at 22050 Hz, in blocks of any size.
TEST(module_decoder, HalfTheRateIsTheModulesOwnRateAveraged) {
    const std::size_t frames = 3 * pass_22050 / 2 + 77;
    const std::vector<int16_t> wide = decode(22050, 2 * frames, 1024);
    for (std::size_t block : {std::size_t(1024), std::size_t(333)}) {
        const std::vector<int16_t> half = decode(11025, frames, block);
        for (std::size_t i = 0; i < frames; ++i)
            for (std::size_t c = 0; c < 2; ++c)
                ASSERT_EQ(half[2 * i + c], (wide[4 * i + c] + wide[4 * i + 2 + c]) / 2) << i << " block " << block;
    }
}

// The show's module lasts exactly one 90-second loop at both rates: from the second pass on, each pass of
// 90 seconds of output is the one before it, sample for sample. Decoded at 11025 Hz itself, every tick
// would be 220 frames instead of 220.5 and each pass 2250 frames (0.2 s) short of its 90 seconds.
TEST(module_decoder, TheShowsModuleRepeatsEveryNinetySecondsAtBothRates) {
    std::vector<uint8_t> file;
    ASSERT_EQ(load_whole_file(CARNIVAL_DATA_DIR "/modulo.xm", file), file_read::ok);
    for (int rate : {22050, 11025}) {
        auto module = undithered(file);
        ASSERT_NE(module, nullptr);
        module_decoder decoder;
        decoder.set_output(rate, 1024);
        const std::size_t pass = std::size_t(90 * rate);
        std::vector<int16_t> passes[3];
        for (auto& p : passes) {
            p.resize(2 * pass);
            for (std::size_t done = 0; done < pass;) {
                const std::size_t n = std::min<std::size_t>(1024, pass - done);
                ASSERT_EQ(decoder.decode(*module, p.data() + 2 * done, n), n);
                done += n;
            }
        }
        EXPECT_TRUE(passes[1] == passes[2]) << rate;
        EXPECT_FALSE(passes[1] == std::vector<int16_t>(2 * pass, 0)) << rate;
    }
}
