// The show's objects after loading: which layers each moment of the loop and of the ending draws, and
// into which buffer.
#include <algorithm>

#include "app/intro.h"
#include "app/intro_schedule.h"
#include "show_harness.h"

namespace {

// A moment of the loop, t in 0..1. For each family of objects it holds a string with one character
// per object, in the order the show keeps them: "x.." means only the first of three is drawn.
struct loop_moment {
    double t;
    const char* scrollers;  // one letter per object: x drawn, . not
    const char* logos;
    const char* flashes;
};

// The moments sit on both sides of each window edge. Logo 1 is drawn at 0.2 but not at 0.2001.
// Scroller 1 is still drawn at 0.25 (its end included) but not at 0.2505. Flash 1 covers 0.249 to
// 0.252, being off again at 0.2521.
TEST(ShowSchedule, LoopLayersDrawnAtEachMoment) {
    headless_platform platform(60);
    const std::unique_ptr<intro_show> show = load_show(platform, show_settings_for(show_data_dir()));
    const loop_moment moments[] = {
        {0.0, "x..", "x..", "..."},    {0.2, "x..", "x..", "..."},    {0.2001, "x..", "...", "..."},
        {0.249, "x..", "...", "x.."},  {0.25, "x..", "...", "x.."},   {0.2505, "...", "...", "x.."},
        {0.2521, "...", "...", "..."}, {0.3, "...", "...", "..."},    {0.33, ".x.", ".x.", "..."},
        {0.4, ".x.", ".x.", "..."},    {0.53, ".x.", ".x.", "..."},   {0.579, ".x.", "...", ".x."},
        {0.5805, "...", "...", ".x."}, {0.6, "...", "...", "..."},    {0.66, "..x", "..x", "..."},
        {0.86, "..x", "..x", "..."},   {0.909, "..x", "...", "..x"},  {0.911, "...", "...", "..x"},
        {0.95, "...", "...", "..."},   {0.9999, "...", "...", "..."},
    };
    // The generic lambda serves all three families. Its string has one character per object, so a
    // change in how many objects a family has also fails the comparison.
    auto drawn = [](auto& objects, double t) {
        std::string s;
        for (auto& o : objects) s += o.is_active(t) ? 'x' : '.';
        return s;
    };
    for (const loop_moment& m : moments) {
        SCOPED_TRACE(m.t);
        // The bump layer is drawn at every listed moment, the last being 0.9999.
        EXPECT_TRUE(show->bump_layer.is_active(m.t));
        EXPECT_EQ(drawn(show->scrollers, m.t), m.scrollers);
        EXPECT_EQ(drawn(show->logos, m.t), m.logos);
        EXPECT_EQ(drawn(show->loop_flashes, m.t), m.flashes);
    }
}

TEST(ShowSchedule, LoopLayersDrawIntoTheLayerAndEndingIntoTheFrame) {
    headless_platform platform(60);
    const std::unique_ptr<intro_show> show = load_show(platform, show_settings_for(show_data_dir()));
    // With distinct buffers, the target checks below can tell the layer from the frame.
    ASSERT_NE(&show->layer, &show->frame);
    EXPECT_EQ(show->bump_layer.target(), &show->layer);
    EXPECT_EQ(show->scene.target(), &show->frame);
    for (auto& s : show->scrollers) EXPECT_EQ(s.target(), &show->layer);
    for (auto& l : show->logos) EXPECT_EQ(l.target(), &show->layer);
    for (auto& f : show->loop_flashes) EXPECT_EQ(f.target(), &show->layer);
    for (auto& t : show->tiles) EXPECT_EQ(t.target(), &show->frame);
    for (auto& w : show->words) EXPECT_EQ(w.target(), &show->frame);
    for (auto& f : show->end_flashes) EXPECT_EQ(f.target(), &show->frame);
    // The same size lets a band of layer rows be compared row for row with the same rows of the
    // frame.
    EXPECT_EQ(show->layer.width, show->frame.width);
    EXPECT_EQ(show->layer.height, show->frame.height);
}

// The ending's elements start at these seconds of its 16-second clock (each window runs to its end).
TEST(ShowSchedule, EndingElementsStartOnTime) {
    headless_platform platform(60);
    const std::unique_ptr<intro_show> show = load_show(platform, show_settings_for(show_data_dir()));
    // start() is a fraction of the ending clock, so 16 x start gives seconds: a start of 0.25 is
    // 4.0 s. The tiles arrive 0.8 s apart, from 0.8 s to 9.6 s.
    const double tile_seconds[12] = {4.0, 7.2, 2.4, 5.6, 9.6, 0.8, 4.8, 8.0, 6.4, 3.2, 8.8, 1.6};
    for (size_t i = 0; i < show->tiles.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_NEAR(show->tiles[i].start() * 16, tile_seconds[i], 1e-9);
        EXPECT_EQ(show->tiles[i].end(), 1.0);
    }
    const double word_seconds[4] = {11.2, 12.0, 12.8, 13.6};
    for (size_t i = 0; i < show->words.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_NEAR(show->words[i].start() * 16, word_seconds[i], 1e-9);
        EXPECT_EQ(show->words[i].end(), 1.0);
        // each word arrives with a flash of 0.16 s
        EXPECT_EQ(show->end_flashes[i].start(), show->words[i].start());
        // An end flash lasts 0.01 of the ending clock: 0.01 x 16 = 0.16 s.
        EXPECT_NEAR((show->end_flashes[i].end() - show->end_flashes[i].start()) * 16, 0.16, 1e-9);
    }
}

TEST(ShowSchedule, EndingDrawsTheTilesInTheOrderTheyStart) {
    headless_platform platform(60);
    const std::unique_ptr<intro_show> show = load_show(platform, show_settings_for(show_data_dir()));
    // A sorted copy equal to 0..11 shows that ending_tile_order names each of the 12 tiles exactly
    // once.
    std::array<int32_t, 12> sorted = ending_tile_order;
    std::sort(sorted.begin(), sorted.end());
    for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(sorted[i], i);
    // Starts must rise strictly along the order. By the seconds checked above, the order is tiles
    // 5, 11, 2, 9, 0, 6, 3, 8, 1, 7, 10, 4 (0.8 s to 9.6 s), and it is the only one that passes.
    for (size_t k = 1; k < ending_tile_order.size(); ++k)
        EXPECT_LT(show->tiles[ending_tile_order[k - 1]].start(), show->tiles[ending_tile_order[k]].start()) << k;
}

}  // namespace
