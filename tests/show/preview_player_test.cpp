// The previewer's player: every frame it shows, after any order of seeks, steps and playback, is the frame
// a run of the show from its load draws at that moment (the ending's frames too), byte for byte.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "../support/failure_text.h"
#include "app/intro.h"
#include "app/preview_player.h"
#include "app/show_default.h"
#include "app/show_file.h"
#include "app/show_file_writer.h"
#include "show_harness.h"

namespace {

using frames = std::map<int64_t, std::vector<uint32_t>>;

// The frames a run from the load draws at the given indices; with an ending begun at ending_at, the
// frames from there on are the ending's (as carnival-render --ending-at draws them).
frames straight_run(int32_t fps, const std::set<int64_t>& wanted, int64_t ending_at = -1,
                    const std::string& data_dir = show_data_dir()) {
    frames out;
    headless_platform platform(fps);
    platform.set_frame_sink([&](const imagebuffer& frame, int64_t index) {
        if (wanted.count(index)) out[index].assign(frame.pixels, frame.pixels + frame.count);
    });
    const std::unique_ptr<intro_show> show = load_show(platform, show_settings_for(data_dir));
    const int64_t last = *wanted.rbegin();
    bool ending = false;
    while (platform.frames_presented() <= last) {
        if (!ending && platform.frames_presented() == ending_at) {
            intro_ending_begin(*show);
            ending = true;
        }
        if (!ending) intro_loop_turn(*show);
        else if (!intro_ending_step(*show)) break;
    }
    return out;
}

// The show's objects are global: every straight run is made before the player loads the show.

// Waits out a seek that waits for checkpoints, as the previewer's idle turns do.
void settle(preview_player& player) {
    while (player.waiting()) player.work(preview_player::clock::now() + std::chrono::milliseconds(20));
}

struct player_fixture {
    headless_platform platform;
    preview_player player;
    player_fixture(int32_t fps, int64_t interval) : platform(fps), player(platform, fps, interval) {
        player.load(show_settings_for(show_data_dir()));
    }
};

}  // namespace

// Seeks in every direction at the real rate: forward past every checkpoint (it waits and is reached by
// work), back by one frame, across the scene's first passes and its depth-buffer phases, to the flash
// and the start of the second scroller, back to the start.
TEST(PreviewPlayer, SeeksShowTheFramesOfARunFromTheLoad) {
    const std::vector<int64_t> order = {1900, 30, 1351, 905, 1899, 1900, 0, 61, 60, 59, 1782};
    const frames expected = straight_run(60, std::set<int64_t>(order.begin(), order.end()));
    player_fixture f(60, 60);
    for (int64_t frame : order) {
        f.player.seek(preview_position{frame});
        settle(f.player);
        ASSERT_TRUE(f.player.has_shown());
        EXPECT_EQ(f.player.shown(), preview_position{frame});
        EXPECT_TRUE(f.player.shown_pixels() == expected.at(frame)) << "frame " << frame;
    }
}

// Playback after a seek, and the wrap from the loop's last frame to its first, at a low rate so that the
// whole pass is short; a seek within two intervals of a checkpoint is drawn at once.
TEST(PreviewPlayer, PlaybackFollowsTheRunAndWrapsToTheFirstFrame) {
    constexpr int32_t fps = 4;
    const int64_t loop = 90 * fps;
    const frames expected = straight_run(fps, {0, 1, 2, 100, 101, 102, loop - 1});
    player_fixture f(fps, 8);
    EXPECT_TRUE(f.player.seek(preview_position{2}));
    EXPECT_FALSE(f.player.seek(preview_position{100}));  // no checkpoint near yet
    settle(f.player);
    for (int64_t frame : {101, 102}) {
        ASSERT_TRUE(f.player.advance());
        EXPECT_EQ(f.player.shown().loop_frame, frame);
        EXPECT_TRUE(f.player.shown_pixels() == expected.at(frame)) << "frame " << frame;
    }
    f.player.seek(preview_position{loop - 1});
    settle(f.player);
    EXPECT_TRUE(f.player.shown_pixels() == expected.at(loop - 1));
    for (int64_t frame : {0, 1}) {
        ASSERT_TRUE(f.player.advance());
        EXPECT_EQ(f.player.shown(), preview_position{frame});
        EXPECT_TRUE(f.player.shown_pixels() == expected.at(frame)) << "frame " << frame;
    }
    // Built to the end in idle time, every seek is drawn at once.
    while (f.player.work(preview_player::clock::now() + std::chrono::seconds(1))) {
    }
    for (int64_t frame : {loop - 1, int64_t(100), int64_t(0)}) EXPECT_TRUE(f.player.seek(preview_position{frame}));
    EXPECT_LT(f.player.checkpoint_bytes(), std::size_t(200) << 20);
}

// An ending begun at a loop frame: its frames are those of a run that starts the ending there, in any
// order of seeks; a seek past its end shows its last frame, after which playback stops; leaving it
// returns to the loop's frames.
TEST(PreviewPlayer, EndingFramesAreThoseOfARunThatBeginsTheEndingThere) {
    constexpr int32_t fps = 4;
    constexpr int64_t start = 150;
    const int64_t ending = 16 * fps;
    std::set<int64_t> wanted;
    for (int64_t k = 0; k <= ending + 2; ++k) wanted.insert(start + k);
    const frames expected = straight_run(fps, wanted, start);
    const frames loop = straight_run(fps, {start + 10});
    const int64_t last = expected.rbegin()->first - start;
    ASSERT_GE(last, ending - 1);

    player_fixture f(fps, 8);
    for (int64_t k : {int64_t(0), int64_t(20), int64_t(3), last, int64_t(1)}) {
        f.player.seek(preview_position{start, k});
        settle(f.player);
        EXPECT_EQ(f.player.shown(), (preview_position{start, k}));
        EXPECT_TRUE(f.player.shown_pixels() == expected.at(start + k)) << "ending frame " << k;
    }
    f.player.seek(preview_position{start, last + 50});
    settle(f.player);
    EXPECT_EQ(f.player.shown(), (preview_position{start, last}));
    EXPECT_FALSE(f.player.advance());
    EXPECT_EQ(f.player.ending_frames(), last + 1);

    f.player.seek(preview_position{start + 10});
    settle(f.player);
    EXPECT_TRUE(f.player.shown_pixels() == loop.at(start + 10));
}

// A show file with a shorter loop and ending: the player's passes and its timeline follow the file's
// lengths, and playback wraps after the file's last loop frame to a frame equal to a run's first.
TEST(PreviewPlayer, LoopAndEndingLengthsAreTheShowFilesOwn) {
    constexpr int32_t fps = 4;
    data_folder_without folder({show_file_name});
    show_programme programme = default_programme();
    programme.loop_seconds = 30.0;
    programme.ending.seconds = 8.0;
    {
        std::ofstream out(folder.path() + "/" + show_file_name, std::ios::binary);
        out << write_show_file(programme);
    }
    const int64_t loop = 30 * fps;
    const frames expected = straight_run(fps, {0, loop - 1}, -1, folder.path());

    headless_platform platform(fps);
    preview_player player(platform, fps, 8);
    ASSERT_FALSE(player.load(show_settings_for(folder.path())).failed());
    EXPECT_EQ(player.loop_frames(), loop);
    EXPECT_EQ(player.loop_seconds(), 30.0);
    EXPECT_EQ(player.ending_frames(), 8 * fps);

    player.seek(preview_position{loop + 50});
    settle(player);
    EXPECT_EQ(player.shown(), preview_position{loop - 1});
    EXPECT_TRUE(player.shown_pixels() == expected.at(loop - 1));
    ASSERT_TRUE(player.advance());
    EXPECT_EQ(player.shown(), preview_position{0});
    EXPECT_TRUE(player.shown_pixels() == expected.at(0));
}

// F5 in the previewer (which builds the loop's checkpoints on a thread): a reload that fails names the
// broken file and leaves the show that plays, its checkpoints and the moment shown as they were; once the
// folder is mended the new show takes over at the same moment, with its own checkpoints.
TEST(PreviewPlayer, AFailedReloadKeepsTheShowThatPlays) {
    const frames expected = straight_run(60, {300, 301, 1000});
    data_folder_without data({"logo_marelo.png"});
    const std::string logo = data.path() + "/logo_marelo.png";
    const std::string good_logo = show_data_dir() + "/logo_marelo.png";
    std::filesystem::copy_file(good_logo, logo);
    headless_platform platform(60);
    preview_player player(platform, 60, 60, preview_player::loop_building::own_thread);
    ASSERT_FALSE(player.load(show_settings_for(data.path())).failed());
    player.seek(preview_position{300});
    settle(player);
    ASSERT_TRUE(player.shown_pixels() == expected.at(300));
    ASSERT_TRUE(player.has_loop_checkpoint(5));

    std::FILE* broken = std::fopen(logo.c_str(), "wb");
    ASSERT_NE(broken, nullptr);
    std::fputs("not a picture", broken);
    std::fclose(broken);
    const load_report report = player.reload(show_settings_for(data.path()));
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_TRUE(fails_with(report, "^PNG Texture reader: .*logo_marelo.png"));
    EXPECT_FALSE(player.waiting());
    EXPECT_TRUE(player.has_loop_checkpoint(5));
    EXPECT_EQ(player.shown(), preview_position{300});
    EXPECT_TRUE(player.shown_pixels() == expected.at(300));
    ASSERT_TRUE(player.advance());
    EXPECT_TRUE(player.shown_pixels() == expected.at(301));

    std::filesystem::copy_file(good_logo, logo, std::filesystem::copy_options::overwrite_existing);
    EXPECT_FALSE(player.reload(show_settings_for(data.path())).failed());
    EXPECT_FALSE(player.has_loop_checkpoint(5));
    settle(player);
    EXPECT_EQ(player.shown(), preview_position{301});
    EXPECT_TRUE(player.shown_pixels() == expected.at(301));
    player.seek(preview_position{1000});
    settle(player);
    EXPECT_TRUE(player.shown_pixels() == expected.at(1000));
}

// The loop's checkpoints built on a thread of their own from the load: nothing is drawn here before the
// thread is done, so every checkpoint but the first is the thread's; a seek served from one, playback
// from there and an ending begun from one show the frames of a run from the load. A reload stops the
// thread and starts one for the new show: the moment shown, sought again, waits for it and is the same.
TEST(PreviewPlayer, CheckpointsBuiltOnTheirOwnThreadGiveTheFramesOfARunFromTheLoad) {
    constexpr int32_t fps = 4;
    constexpr int64_t interval = 8;
    constexpr int64_t start = 300;
    const int64_t loop = 90 * fps;
    const frames expected = straight_run(fps, {0, 1, 203, 204, loop - 1});
    const frames ending = straight_run(fps, {start + 5}, start);

    headless_platform platform(fps);
    preview_player player(platform, fps, interval, preview_player::loop_building::own_thread);
    player.load(show_settings_for(show_data_dir()));
    while (player.work(preview_player::clock::now() + std::chrono::seconds(1))) {
    }
    for (std::size_t i = 0; i < player.loop_checkpoint_count(); ++i) ASSERT_TRUE(player.has_loop_checkpoint(i));

    ASSERT_TRUE(player.seek(preview_position{loop - 1}));
    EXPECT_TRUE(player.shown_pixels() == expected.at(loop - 1));
    for (int64_t frame : {0, 1}) {
        ASSERT_TRUE(player.advance());
        EXPECT_EQ(player.shown(), preview_position{frame});
        EXPECT_TRUE(player.shown_pixels() == expected.at(frame)) << "frame " << frame;
    }
    ASSERT_TRUE(player.seek(preview_position{203}));
    EXPECT_TRUE(player.shown_pixels() == expected.at(203));
    ASSERT_TRUE(player.advance());
    EXPECT_TRUE(player.shown_pixels() == expected.at(204));
    ASSERT_TRUE(player.seek(preview_position{start, 5}));
    EXPECT_TRUE(player.shown_pixels() == ending.at(start + 5));

    player.reload(show_settings_for(show_data_dir()));
    settle(player);
    EXPECT_EQ(player.shown(), (preview_position{start, 5}));
    EXPECT_TRUE(player.shown_pixels() == ending.at(start + 5));
    while (player.work(preview_player::clock::now() + std::chrono::seconds(1))) {
    }
    for (std::size_t i = 0; i < player.loop_checkpoint_count(); ++i) EXPECT_TRUE(player.has_loop_checkpoint(i));
}
