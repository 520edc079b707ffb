// The show headless: the time of intro_load, loop frames and whole 90-second passes, and ending frames
// per second. The show loads once per process, from the Data folder beside this program.
#include <benchmark/benchmark.h>

#include <memory>

#include "base/fatal_error.h"
#include "app/headless_platform.h"
#include "app/intro.h"
#include "base/program_folder.h"

namespace {

headless_platform& show_platform_once() {
    static headless_platform platform(60);
    return platform;
}

std::unique_ptr<intro_show> loaded;

void load_show() {
    intro_settings settings;
    settings.data_dir = default_data_dir();
    loaded_show made = intro_load(show_platform_once(), settings);
    stop_on(made.report);
    loaded = std::move(made.show);
}

void BM_intro_load(benchmark::State& state) {
    for (auto _ : state) {
        if (loaded) {
            state.SkipWithError("the show loads once per process");
            break;
        }
        load_show();
    }
}
BENCHMARK(BM_intro_load)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_loop_frame(benchmark::State& state) {
    if (!loaded) load_show();
    for (auto _ : state) intro_loop_turn(*loaded);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_loop_frame)->Unit(benchmark::kMicrosecond);

// The whole loop as carnival-render draws it: one 90-second pass at 60 frames a second per iteration,
// with its frame rate beside the per-stage figures of the other benchmarks.
void BM_whole_loop(benchmark::State& state) {
    if (!loaded) load_show();
    constexpr int frames = 90 * 60;
    for (auto _ : state)
        for (int i = 0; i < frames; ++i) intro_loop_turn(*loaded);
    state.counters["fps"] = benchmark::Counter(double(frames) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_whole_loop)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The ending runs once; its frames are timed one by one until it is over.
void BM_ending_frame(benchmark::State& state) {
    if (!loaded) load_show();
    static bool begun = false;
    static bool over = false;
    if (!begun) {
        intro_ending_begin(*loaded);
        begun = true;
    }
    for (auto _ : state) {
        if (over) {
            state.SkipWithError("the ending is over");
            break;
        }
        over = !intro_ending_step(*loaded);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ending_frame)->Iterations(900)->Unit(benchmark::kMicrosecond);

}  // namespace
