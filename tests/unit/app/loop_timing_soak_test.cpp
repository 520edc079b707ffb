// A day of the looping show in real-time conditions, simulated: the sound card's clock runs fast or slow
// against the system clock, frames take 12 to 24 ms with a stall of 200 ms now and then, and the audio
// thread is woken late by up to 2 ms. The show's clocks and the frame timing are the program's own
// (finish_frame, keep_in_pass, demo_timer, music_clock, in the order intro_loop_turn and intro_ending_step
// run them); only the drawing of pixels is left out.
#include "app/demo_timer.h"
#include "app/loop_timing.h"
#include "app/music_clock.h"
#include "display/imagebuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace {

constexpr double loop_ms = 90000.0;
constexpr double one_frame_ms = 1000.0 / 60;

// The surroundings of the show with a simulated system clock and a simulated sound card. The card plays
// `rate` frames a second of its own clock, which runs `ppm` parts per million fast against the system
// clock; it takes a block of music whenever the one in its buffer starts to play (one block of latency).
class drifting_platform final : public intro_platform {
public:
    drifting_platform(int rate, double ppm, bool sound) : rate_(rate), ppm_(ppm), sound_(sound) {}

    tick_source& ticks() override {
        if (sound_) return music_;
        return system_;
    }
    // The frame's drawing took this long: the system clock moves on, and the card takes its blocks.
    void frame_drawn() override { run_until(system_ms_ + next_frame_ms_); }
    void display_present() override { ++presented_; }

    // The music starts now: the card takes its first block at once.
    void start_music() {
        music_.begin(rate_, block);
        music_start_ms_ = system_ms_;
        callbacks_ = 0;
        run_until(system_ms_);
    }
    // What the card has played, in ms of its frames.
    double music_ms() const {
        const double frames = (system_ms_ - music_start_ms_) * rate_ / 1000.0 * (1 + ppm_ * 1e-6);
        return std::max(frames, 0.0) * 1000.0 / rate_;
    }
    double system_ms() const { return system_ms_; }
    void set_next_frame_ms(double ms) { next_frame_ms_ = ms; }

    window_handle main_window() override { return nullptr; }
    imagebuffer& display_create(const intro_settings&) override { return frame_; }
    void raise_priority() override {}
    bool sound_init(int) override { return true; }
    bool sound_load_song(const char*) override { return true; }
    void sound_play_song() override {}
    int sound_get_master_volume() override { return 256; }
    void sound_set_master_volume(int) override {}
    void post_close() override {}

    static constexpr int64_t block = 1024;

private:
    // Block k is taken when the card starts playing block k - 1 (the first at the start), late by the
    // audio thread's wake-up.
    void run_until(double ms) {
        for (;;) {
            const double played_before = double(std::max<int64_t>(callbacks_ - 1, 0) * block);
            const double due = music_start_ms_ + played_before * 1000.0 / rate_ / (1 + ppm_ * 1e-6) + late_ms_;
            if (!sound_ || due > ms) break;
            set_system(std::max(due, system_ms_));
            music_.block_written(block);
            ++callbacks_;
            late_ms_ = wake_(random_);
        }
        set_system(ms);
    }
    void set_system(double ms) {
        system_ms_ = ms;
        system_.set(ms);
    }

    imagebuffer frame_{320, 240};  // never drawn into
    int rate_;
    double ppm_;
    bool sound_;
    simulated_ticks system_;
    music_clock music_{system_};
    double system_ms_ = 0;
    double music_start_ms_ = 0;
    int64_t callbacks_ = 0;
    double next_frame_ms_ = one_frame_ms;
    int64_t presented_ = 0;
    std::mt19937_64 random_{7};
    std::uniform_real_distribution<double> wake_{0.0, 2.0};
    double late_ms_ = 0;
};

struct soak_case {
    int rate;
    double ppm;
    bool sound;
};

class LoopTimingSoak : public ::testing::TestWithParam<soak_case> {};

TEST_P(LoopTimingSoak, PictureAndMusicStayWithinAFrameForADay) {
    const soak_case c = GetParam();
    drifting_platform platform(c.rate, c.ppm, c.sound);
    std::mt19937_64 random(c.rate + int64_t(c.ppm));
    std::uniform_real_distribution<double> frame_ms(12.0, 24.0);
    std::uniform_int_distribution<int> stall(0, 1499);
    // The time the picture follows: the music's position, or without sound the system clock.
    auto master_ms = [&] { return c.sound ? platform.music_ms() : platform.system_ms(); };

    // As intro_load leaves it: the main clock started, then the music.
    demo_timer main_clock(platform.ticks());
    main_clock.set_duration(90.0);
    main_clock.start();
    double demo_time = 0.0;
    if (c.sound) platform.start_music();

    int64_t pass = 0, frames = 0, stalls = 0;
    double worst = 0, worst_at_hour = 0;
    const double day_ms = 24 * 3600 * 1000.0;
    while (platform.system_ms() < day_ms) {
        const bool stalled = stall(random) == 0;
        stalls += stalled;
        platform.set_next_frame_ms(stalled ? 200.0 : frame_ms(random));
        const double drawn_at = demo_time;
        // intro_loop_turn without its pixels
        finish_frame(platform, main_clock, demo_time);
        keep_in_pass(main_clock, demo_time);
        if (demo_time < drawn_at) ++pass;
        ++frames;
        // The next frame is drawn at this time: compare it with the music now.
        const double picture_ms = (double(pass) + demo_time) * loop_ms;
        const double off = std::abs(picture_ms - master_ms());
        if (off > worst) {
            worst = off;
            worst_at_hour = platform.system_ms() / 3.6e6;
        }
        ASSERT_LE(off, one_frame_ms) << "frame " << frames << " at " << platform.system_ms() / 3.6e6 << " h: picture "
                                     << picture_ms << " ms, music " << master_ms() << " ms, pass " << pass;
        ASSERT_LT(demo_time, 1.0);
    }
    // Every pass the music played was drawn, once.
    EXPECT_EQ(pass, int64_t(std::floor(master_ms() / loop_ms)));
    EXPECT_GT(stalls, 100);

    // The ending: its 16 seconds and its volume steps follow the same clock.
    demo_timer ending_clock(platform.ticks());
    ending_clock.set_duration(16.0);
    ending_clock.start();
    const double ending_start = master_ms();
    double u = 0.0, last_u = 0.0, before_last_ms = 0;
    while (u < 1.0) {
        const double volume_at = (1.0 - u) * 256;  // as intro_ending_step sets it, from the ending's time
        EXPECT_NEAR(volume_at, (1.0 - (master_ms() - ending_start) / 16000.0) * 256, 256 * one_frame_ms / 16000.0);
        platform.set_next_frame_ms(frame_ms(random));
        before_last_ms = master_ms() - ending_start;
        demo_time = main_clock.tick();
        keep_in_pass(main_clock, demo_time);
        last_u = u;
        finish_frame(platform, ending_clock, u);
    }
    const double ended_ms = master_ms() - ending_start;
    EXPECT_LT(last_u, 1.0);
    EXPECT_GE(ended_ms, 16000.0 - 3.0);
    EXPECT_LE(ended_ms, 16000.0 + 24.0 + 3.0);
    EXPECT_LT(before_last_ms, 16000.0 + 3.0);
    std::printf("%d Hz, %+.0f ppm, %s: %lld frames, %lld passes, %lld stalls; largest difference %.3f ms (at %.2f h)\n",
                c.rate, c.ppm, c.sound ? "music clock" : "system clock", static_cast<long long>(frames),
                static_cast<long long>(pass), static_cast<long long>(stalls), worst, worst_at_hour);
}

INSTANTIATE_TEST_SUITE_P(SoundCardsFastAndSlow, LoopTimingSoak,
                         ::testing::Values(soak_case{22050, 100, true}, soak_case{22050, -100, true},
                                           soak_case{11025, 100, true}, soak_case{11025, -100, true},
                                           soak_case{22050, 0, false}),
                         [](const auto& info) {
                             const soak_case& c = info.param;
                             if (!c.sound) return std::string("NoSoundSystemClock");
                             return std::to_string(c.rate) + (c.ppm > 0 ? "HzFast" : "HzSlow");
                         });

}  // namespace
