// Two shows in one process are independent: drawn turn about, frame by frame, each draws exactly the
// frames it draws alone, through the loop and an ending.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/intro.h"
#include "base/word_hash.h"
#include "show_harness.h"

namespace {

constexpr int32_t fps = 20;
constexpr int64_t frames = 100 * fps;  // past the 90-second restart
// The second show begins its ending while the first still loops.
constexpr int64_t ending_at[2] = {-1, 60 * fps};

// One hash per frame presented.
struct frame_hashes {
    std::vector<uint64_t> hashes;
    void watch(headless_platform& platform) {
        hashes.reserve(frames);
        platform.set_frame_sink([this](const imagebuffer& frame, int64_t) {
            hashes.push_back(word_hash(frame.pixels, std::size_t(frame.count), word_hash_start));
        });
    }
};

// One frame of a show: a loop turn, or a step of its ending once its moment has come.
void next_frame(headless_platform& platform, intro_show& show, int64_t ending_frame, bool& ending) {
    if (!ending && platform.frames_presented() == ending_frame) {
        intro_ending_begin(show);
        ending = true;
    }
    if (!ending) intro_loop_turn(show);
    else if (!intro_ending_step(show)) platform.post_close();
}

std::vector<uint64_t> alone(int64_t ending_frame) {
    headless_platform platform(fps);
    frame_hashes seen;
    seen.watch(platform);
    const std::unique_ptr<intro_show> show = load_show(platform, show_settings_for(show_data_dir()));
    bool ending = false;
    while (platform.frames_presented() < frames && !platform.close_requested())
        next_frame(platform, *show, ending_frame, ending);
    return seen.hashes;
}

TEST(ShowPair, TwoShowsTurnAboutDrawWhatEachDrawsAlone) {
    headless_platform platforms[2] = {headless_platform(fps), headless_platform(fps)};
    frame_hashes seen[2];
    std::unique_ptr<intro_show> shows[2];
    for (int i = 0; i < 2; ++i) {
        seen[i].watch(platforms[i]);
        shows[i] = load_show(platforms[i], show_settings_for(show_data_dir()));
    }
    bool ending[2] = {false, false};
    for (int64_t n = 0; n < frames; ++n)
        for (int i = 0; i < 2; ++i)
            if (!platforms[i].close_requested()) next_frame(platforms[i], *shows[i], ending_at[i], ending[i]);

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const std::vector<uint64_t> expected = alone(ending_at[i]);
        ASSERT_EQ(seen[i].hashes.size(), expected.size());
        for (std::size_t f = 0; f < expected.size(); ++f) ASSERT_EQ(seen[i].hashes[f], expected[f]) << "frame " << f;
    }
}

}  // namespace
