#include "platform/module_player.h"

#include "test_module.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {
std::string temp_path(const char* name) {
    return std::string(::testing::TempDir()) + "/" + name;
}

// Plays the test module through SDL's disk driver, which writes the output as fast as it is made,
// and returns the first frames (interleaved 16-bit stereo).
std::vector<int16_t> render_through_disk(int volume, std::size_t frames) {
    std::string out = temp_path("disk_audio.raw");
    std::string song = temp_path("disk_song.xm");
    std::remove(out.c_str());
    EXPECT_TRUE(write_test_module(song.c_str()));
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    module_player player;
    EXPECT_TRUE(player.init(22050));
    EXPECT_TRUE(player.load_song(song.c_str()));
    player.set_master_volume(volume);
    // The paused output writes silence until play: the music starts after what is written by then.
    auto written = [&] {
        std::ifstream f(out, std::ios::binary | std::ios::ate);
        return f ? std::size_t(f.tellg()) : std::size_t(0);
    };
    player.play_song();
    const std::size_t start = written(), wanted = frames * 4;
    // Waits for the output to grow (bounded); the check is on what was written, not on time.
    for (int i = 0; i < 2000 && written() < start + wanted; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    player.close();
    std::ifstream f(out, std::ios::binary);
    f.seekg(std::streamoff(start));
    std::vector<int16_t> samples(frames * 2);
    f.read(reinterpret_cast<char*>(samples.data()), std::streamsize(wanted));
    EXPECT_EQ(std::size_t(f.gcount()), wanted);
    return samples;
}

struct audio_driver_fixture : ::testing::Test {
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};
}  // namespace

TEST_F(audio_driver_fixture, OpensAtEitherMixingRate) {
    for (int rate : {22050, 11025}) {
        module_player player;
        ASSERT_TRUE(player.init(rate)) << rate << ": " << SDL_GetError();
        EXPECT_EQ(player.mixing_rate(), rate);
        player.close();
        EXPECT_EQ(player.mixing_rate(), 0);
    }
}

TEST_F(audio_driver_fixture, ReportsAnOutputThatCannotOpen) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    module_player player;
    EXPECT_FALSE(player.init(22050));
    EXPECT_FALSE(player.init(11025));
}

TEST_F(audio_driver_fixture, LoadsOnlyAModule) {
    std::string song = temp_path("song.xm"), junk = temp_path("junk.xm"), empty = temp_path("empty.xm");
    ASSERT_TRUE(write_test_module(song.c_str()));
    {
        std::ofstream(junk, std::ios::binary) << "this is not a tracker module, only some text";
        std::ofstream(empty, std::ios::binary).flush();
    }
    module_player player;
    ASSERT_TRUE(player.init(22050));
    struct { std::string path; bool loads; } cases[] = {
        {song, true}, {junk, false}, {empty, false}, {temp_path("missing.xm"), false}, {::testing::TempDir(), false}};
    for (auto& c : cases) EXPECT_EQ(player.load_song(c.path.c_str()), c.loads) << c.path;
    player.play_song();
    EXPECT_TRUE(player.playing());
    player.free_song();
    EXPECT_FALSE(player.playing());
    player.play_song();  // nothing to play
    EXPECT_FALSE(player.playing());
}

TEST_F(audio_driver_fixture, MasterVolumeIsAnIntegerFromZeroTo256) {
    module_player player;
    ASSERT_TRUE(player.init(22050));
    EXPECT_EQ(player.master_volume(), 256);
    struct { int set, read; } cases[] = {{128, 128}, {0, 0}, {256, 256}, {-5, 0}, {300, 256}, {1, 1}};
    for (auto c : cases) {
        player.set_master_volume(c.set);
        EXPECT_EQ(player.master_volume(), c.read) << c.set;
    }
}

namespace {
int peak(const std::vector<int16_t>& samples) {
    int p = 0;
    for (int16_t s : samples) p = std::max(p, std::abs(int(s)));
    return p;
}
}  // namespace

// The disk driver writes silence while the output is paused, so the stream may start with any number of
// zero frames: the comparison is by peak level, which the steady square wave reaches many times a second.
TEST(module_player_output, TheModuleSoundsAndTheVolumeScalesIt) {
    const std::size_t frames = 44100;
    int full = peak(render_through_disk(256, frames));
    EXPECT_GT(full, 2000) << "the square wave should be clearly audible";
    EXPECT_EQ(peak(render_through_disk(128, frames)), full * 128 / 256);
    EXPECT_EQ(peak(render_through_disk(64, frames)), full * 64 / 256);
    EXPECT_EQ(peak(render_through_disk(0, frames)), 0);
}
