// The show allocates at load time only: a whole 90-second loop and the whole ending run without a
// single allocation, and the ending ends with the close request.
#include <atomic>
#include <cstdlib>
#include <new>

#include "app/intro.h"
#include "app/intro_objects.h"
#include "show_harness.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(ShowAllocation, WholeLoopAndEndingAllocateNothing) {
    headless_platform platform(10);
    LOAD_SHOW(platform, show_settings_for(show_data_dir()));
    const long before_probe = allocations.load();
    ::operator delete(::operator new(16));  // the counter sees this program's allocations
    ASSERT_EQ(allocations.load(), before_probe + 1);

    // at 10 frames a second the pass restarts after frame 899; then Esc, and the 16-second ending
    const long at_start = allocations.load();
    for (int i = 0; i < 905; ++i) intro_loop_turn();
    intro_ending();
    const long during_show = allocations.load() - at_start;

    EXPECT_EQ(during_show, 0);
    EXPECT_TRUE(platform.close_requested());
    EXPECT_EQ(platform.frames_presented(), 905 + 160);
    EXPECT_EQ(main_clock.frames(), 5 + 160);  // ticks since the restart at the end of frame 899
}

}  // namespace
