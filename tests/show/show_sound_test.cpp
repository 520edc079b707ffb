// The music: started at the end of loading (with a second try at a lower mixing rate), faded to silence
// over the ending, and left alone entirely when the sound is off.
#include <cmath>

#include "app/intro.h"
#include "show_harness.h"

namespace {

constexpr int32_t fps = 20;

TEST(ShowSound, MusicStartsAfterLoadingAndFadesOverTheEnding) {
    recording_platform platform(fps);
    int plays_before_first_frame = -1;
    platform.set_frame_sink([&](const imagebuffer&, int64_t index) {
        if (index == 0) plays_before_first_frame = platform.plays;
    });
    const std::unique_ptr<intro_show> show = load_show(platform, show_settings_for(show_data_dir()));
    EXPECT_EQ(platform.init_rates, std::vector<int>{22050});
    EXPECT_EQ(platform.loaded_songs, std::vector<std::string>{show_data_dir() + "/modulo.xm"});
    EXPECT_EQ(platform.plays, 1);
    for (int i = 0; i < 10; ++i) intro_loop_turn(*show);
    EXPECT_EQ(plays_before_first_frame, 1);
    EXPECT_TRUE(platform.volume_sets.empty());

    const int start_volume = platform.master_volume();
    const double begin = platform.clock().now_ms();
    intro_ending(*show);
    EXPECT_EQ(platform.volume_reads, 1);
    ASSERT_EQ(platform.volume_sets.size(), 320u);
    // each iteration sets trunc((1 - u) x V), u being the ending time measured at the end of the iteration
    // before: the moment this one begins
    for (const recording_platform::volume_set& set : platform.volume_sets) {
        const double u = (set.clock_ms - begin) * 0.001 / 16.0;
        EXPECT_EQ(set.volume, static_cast<int>(std::trunc((1.0 - u) * static_cast<float>(start_volume))))
            << "at " << set.clock_ms;
    }
    EXPECT_EQ(platform.volume_sets.front().volume, start_volume);
    EXPECT_LT(platform.volume_sets.back().volume, start_volume / 100 + 1);
}

TEST(ShowSound, LowerMixingRateWhenTheFirstIsRefused) {
    recording_platform platform(fps);
    platform.refuse_init_at = 22050;
    const std::unique_ptr<intro_show> show = load_show(platform, show_settings_for(show_data_dir()));
    EXPECT_EQ(platform.init_rates, (std::vector<int>{22050, 11025}));
    EXPECT_EQ(platform.plays, 1);
}

struct sound_failure {
    bool refuse_inits;
    bool refuse_song;
    const char* message;
};

TEST(ShowSound, FailuresToStartTheMusicAreReturned) {
    for (const sound_failure f : {sound_failure{true, false, "FMOD init error"},
                                  sound_failure{false, true, "FMOD error: file del modulo non presente"}}) {
        recording_platform platform(fps);
        platform.refuse_all_inits = f.refuse_inits;
        platform.refuse_song = f.refuse_song;
        const load_report report = intro_load(platform, show_settings_for(show_data_dir())).report;
        ASSERT_EQ(report.failures.size(), 1u) << f.message;
        EXPECT_EQ(report.first().message.rfind(f.message, 0), 0u) << report.first().message;
        EXPECT_EQ(platform.plays, 0);  // a show that failed does not start its music
    }
}

TEST(ShowSound, SoundOffTouchesNoSoundAndKeepsTheEndingLength) {
    recording_platform platform(fps);
    const std::unique_ptr<intro_show> show = load_show(platform, show_settings_for(show_data_dir(), true));
    for (int i = 0; i < 10; ++i) intro_loop_turn(*show);
    const int64_t before = platform.frames_presented();
    intro_ending(*show);
    EXPECT_EQ(platform.sound_calls(), 0);
    EXPECT_EQ(platform.frames_presented() - before, 320);
    EXPECT_TRUE(platform.close_requested());
}

}  // namespace
