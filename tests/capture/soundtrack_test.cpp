#include "soundtrack.h"

#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "app/master_volume.h"
#include "test_module.h"

namespace {

constexpr int32_t rate = 22050;

// The test module's music as libopenmpt plays it, undithered, read in blocks of the given size.
std::vector<int16_t> played(size_t count, size_t block) {
    const std::vector<uint8_t> bytes = make_test_module();
    openmpt::module music(bytes);
    music.set_repeat_count(-1);
    music.ctl_set_integer("dither", 0);
    std::vector<int16_t> samples(2 * count);
    for (size_t done = 0; done < count; done += block)
        music.read_interleaved_stereo(rate, std::min(block, count - done), samples.data() + 2 * done);
    return samples;
}

class soundtrack_fixture : public testing::Test {
protected:
    void SetUp() override {
        path_ = std::string(testing::TempDir()) + "/soundtrack_song.xm";
        ASSERT_TRUE(write_test_module(path_.c_str()));
        std::string error;
        ASSERT_TRUE(music_.open(path_, rate, error)) << error;
    }
    // Reads count samples in blocks of the given size.
    std::vector<int16_t> read(size_t count, size_t block) {
        std::vector<int16_t> samples(2 * count);
        for (size_t done = 0; done < count; done += block) music_.read(samples.data() + 2 * done, std::min(block, count - done));
        return samples;
    }
    std::string path_;
    soundtrack music_;
};

}  // namespace

TEST_F(soundtrack_fixture, TimesOfTheShowBecomeSamples) {
    EXPECT_EQ(music_.sample_at_ms(0), 0);
    EXPECT_EQ(music_.sample_at_ms(1000), rate);
    EXPECT_EQ(music_.sample_at_ms(1), 23);  // 22.05 samples in: the first at or after it
    EXPECT_EQ(music_.sample_at_frame(60, 60), rate);
    EXPECT_EQ(music_.sample_at_frame(1, 60), 368);
    EXPECT_EQ(music_.sample_at_frame(2, 60), 735);
    // The show's clock at a frame's start (frame x 1000 / fps ms, in floating point) is the frame's sample.
    for (const int32_t fps : {24, 30, 50, 60, 144})
        for (int64_t frame = 0; frame < 10 * fps; ++frame)
            ASSERT_EQ(music_.sample_at_ms(static_cast<double>(frame) * 1000.0 / fps), music_.sample_at_frame(frame, fps))
                << frame << " at " << fps;
}

TEST_F(soundtrack_fixture, AtFullVolumeItIsTheModule) {
    const std::vector<int16_t> samples = read(3 * 1024, 1024);
    EXPECT_EQ(samples, played(3 * 1024, 1024));
    EXPECT_EQ(music_.position(), 3 * 1024);
    EXPECT_NE(samples, std::vector<int16_t>(samples.size(), 0));
}

// Each change holds from the first sample at or after its time, in the blocks read around it as well.
TEST_F(soundtrack_fixture, VolumeChangesHoldFromTheirTime) {
    music_.set_master_volume(128, 100);  // sample 2205
    music_.set_master_volume(64, 101);   // sample 2228, in the same block
    music_.set_master_volume(0, 200);    // sample 4410
    const std::vector<int16_t> samples = read(5000, 512);
    std::vector<int16_t> want = played(5000, 512);
    apply_master_volume(want.data() + 2 * 2205, 2 * (2228 - 2205), 128);
    apply_master_volume(want.data() + 2 * 2228, 2 * (4410 - 2228), 64);
    apply_master_volume(want.data() + 2 * 4410, 2 * (5000 - 4410), 0);
    EXPECT_EQ(samples, want);
}

TEST_F(soundtrack_fixture, SkippingDecodesAsPlaybackDoes) {
    music_.set_master_volume(32, 10);  // before the part kept: still in force after it
    music_.skip(2048);
    EXPECT_EQ(music_.position(), 2048);
    const std::vector<int16_t> samples = read(1024, 1024);
    std::vector<int16_t> want = played(3 * 1024, 1024);
    want.erase(want.begin(), want.begin() + 2 * 2048);
    apply_master_volume(want.data(), want.size(), 32);
    EXPECT_EQ(samples, want);
}

TEST(soundtrack, NamesAModuleItCannotPlay) {
    const std::string junk = std::string(testing::TempDir()) + "/soundtrack_junk.xm";
    std::ofstream(junk) << "not a module";
    for (const std::string& path : {junk, std::string(testing::TempDir()) + "/no_such_song.xm"}) {
        soundtrack music;
        std::string error;
        EXPECT_FALSE(music.open(path, rate, error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}
