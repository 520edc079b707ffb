// The show allocates at load time only: a whole 90-second loop and the whole ending run without a
// single allocation, and the ending ends with the close request.
#include <fstream>
#include <new>
#include <sstream>

#include "allocation_count.h"
#include "app/intro.h"
#include "app/preview_bar.h"
#include "app/preview_player.h"
#include "app/show_default.h"
#include "app/show_file.h"
#include "show_harness.h"

namespace {

TEST(ShowAllocation, WholeLoopAndEndingAllocateNothing) {
    headless_platform platform(10);
    const std::unique_ptr<intro_show> show = load_show(platform, show_settings_for(show_data_dir()));
    const long before_probe = allocations_so_far();
    ::operator delete(::operator new(16));  // the counter sees this program's allocations
    ASSERT_EQ(allocations_so_far(), before_probe + 1);

    // at 10 frames a second the pass restarts after frame 899; then Esc, and the 16-second ending
    const long at_start = allocations_so_far();
    for (int i = 0; i < 905; ++i) intro_loop_turn(*show);
    intro_ending(*show);
    const long during_show = allocations_so_far() - at_start;

    EXPECT_EQ(during_show, 0);
    EXPECT_TRUE(platform.close_requested());
    EXPECT_EQ(platform.frames_presented(), 905 + 160);
    EXPECT_EQ(show->main_clock.frames(), 5 + 160);  // ticks since the restart at the end of frame 899
}

// The default show with every effect of the library as a layer, each after another step of the frame.
TEST(ShowAllocation, ShowFileWithEveryKindOfLayerAllocatesNothingPerFrame) {
    data_folder_without folder({show_file_name});
    std::ifstream in(show_data_dir() + "/" + show_file_name);
    std::stringstream text;
    text << in.rdbuf();
    const char* effects[] = {"blur2D",   "zblur",   "Rainbow2D", "Rubbing2D", "Mosaic2D", "Sniper2D", "tomato2D",
                             "noise2D",  "clouds2D", "plasma2D", "fade2D",    "flash2D",  "picture2D"};
    const char* steps[] = {"scene", "bump", "scrollers", "logos", "flashes"};
    for (int i = 0; i < 13; ++i) {
        text << "\n[[layer]]\neffect = \"" << effects[i] << "\"\nwindow = [" << i * 0.07 << ", " << i * 0.07 + 0.1
             << "]\nafter = \"" << steps[i % 5] << "\"\n";
        if (i == 9) text << "feedback = [1, 2, 3]\n";
        if (i == 12) text << "picture = \"logo_pz.png\"\nblend = \"half\"\nkeys = [[0, 0, 0, 1, 1], [1, 100, 50, 2, 0.5]]\n";
    }
    std::ofstream(folder.path() + "/" + show_file_name) << text.str();

    headless_platform platform(10);
    const std::unique_ptr<intro_show> show = load_show(platform, show_settings_for(folder.path(), true));
    ASSERT_EQ(show->layers.size(), default_programme().layers.size() + 13);
    const long at_start = allocations_so_far();
    for (int i = 0; i < 905; ++i) intro_loop_turn(*show);
    intro_ending(*show);
    EXPECT_EQ(allocations_so_far() - at_start, 0);
}

// The previewer's playback and drawing allocate nothing per frame: stepping the player (which measures
// how the scroller rows read) and drawing the bar, with a message, through the first scroller's window.
TEST(ShowAllocation, PreviewPlaybackAndItsBarAllocateNothingPerFrame) {
    headless_platform platform(10);
    // No checkpoint falls among the frames stepped: keeping one is an allocation, once.
    preview_player player(platform, 10, 1000);
    ASSERT_FALSE(player.load(show_settings_for(show_data_dir(), true)).failed());
    imagebuffer bar(640, preview_bar_height(player));
    const preview_bar_state state{59.5, true, "F5: reloaded", false};
    ASSERT_TRUE(player.seek(preview_position{1}));
    draw_preview_bar(bar, player, state);
    const long at_start = allocations_so_far();
    int64_t with_rows = 0;
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(player.advance());
        draw_preview_bar(bar, player, state);
        if (player.shown_legibility().rows > 0) ++with_rows;
    }
    EXPECT_EQ(allocations_so_far() - at_start, 0);
    EXPECT_GT(with_rows, 100);
}

}  // namespace
