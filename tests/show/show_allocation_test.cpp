// The show allocates at load time only: a whole 90-second loop and the whole ending run without a
// single allocation, and the ending ends with the close request.
#include <new>

#include "allocation_count.h"
#include "app/intro.h"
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

}  // namespace
