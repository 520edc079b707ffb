// Speed of getting a 320x240 frame to the screen: the 5-6-5 conversion and the 32-bit row copy alone,
// and display_present whole (lock, copy or convert, unlock, scale, present) on SDL's dummy video driver.
#include "display/convert_565.h"
#include "display/imagebuffer.h"
#include "platform/display.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
void fill_frame(imagebuffer& frame) {
    // Gives each pixel a colour that changes with its index, with the top byte cleared, so the
    // conversion is fed varied pixels.
    for (int32_t i = 0; i < frame.count; ++i) frame.pixels[i] = uint32_t(i) * 0x010305u & 0xFFFFFF;
}

void convert_565_frame(benchmark::State& state) {
    imagebuffer frame(320, 240);
    fill_frame(frame);
    std::vector<uint16_t> out(std::size_t(frame.count));
    for (auto _ : state) {
        convert_to_565(out.data(), frame.pixels, frame.count);
        // DoNotOptimize and ClobberMemory keep the compiler from dropping work whose result is
        // never read.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Counting pixels as items makes the report show throughput per pixel.
    state.SetItemsProcessed(state.iterations() * frame.count);
}
BENCHMARK(convert_565_frame)->Unit(benchmark::kMicrosecond);

void copy_32_frame(benchmark::State& state) {
    imagebuffer frame(320, 240);
    fill_frame(frame);
    std::vector<uint32_t> out(std::size_t(frame.count));
    for (auto _ : state) {
        std::memcpy(out.data(), frame.pixels, std::size_t(frame.count) * 4);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * frame.count);
}
BENCHMARK(copy_32_frame)->Unit(benchmark::kMicrosecond);

void present(benchmark::State& state, uint32_t format) {
    // The dummy driver needs no real screen. It must be set before the video subsystem starts,
    // since SDL picks its driver there.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const display_settings* devices = nullptr;
    display_enumerate(&devices);
    display_settings chosen = devices[0];
    // Takes the last listed mode with the wanted format and width 320; when none matches, the
    // first device's own chosen mode stays.
    for (uint32_t i = 0; i < chosen.mode_count; ++i)
        if (chosen.modes[i].format == format && chosen.modes[i].width == 320) chosen.chosen_mode = chosen.modes[i];
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 320, 240, 0);
    imagebuffer* frame = display_create(window, &chosen);
    fill_frame(*frame);
    // The frame is filled once, so every iteration presents the same picture.
    for (auto _ : state) display_present();
    state.SetItemsProcessed(state.iterations() * frame->count);
    // Teardown runs in the reverse order of setup.
    display_release();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
// Runs the benchmark once for each pixel format, named after that format.
BENCHMARK_CAPTURE(present, x8r8g8b8, uint32_t(format_x8r8g8b8))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(present, r5g6b5, uint32_t(format_r5g6b5))->Unit(benchmark::kMicrosecond);
}  // namespace
