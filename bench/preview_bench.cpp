// The previewer's first far seek, issued five seconds after opening while it waits paused at the start:
// the wait from the seek to the loop's last frame until that frame is shown, with the loop's checkpoints
// built meanwhile on a thread of their own (/1) or in the idle turns alone (/0). Then its seeks once its
// checkpoints are built: each lands the farthest a seek can from the
// checkpoint below it (the frame before the next checkpoint), so it restores and replays a whole interval
// less one frame; and an ending begun at such a frame, which first replays the loop up to it. The memory
// the checkpoints take is counted in bytes. Reads the Data folder beside this program.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "app/headless_platform.h"
#include "app/intro.h"
#include "app/preview_player.h"
#include "app/scroller_legibility.h"
#include "base/program_folder.h"

namespace {

constexpr int32_t fps = 60;
constexpr int64_t interval = 60;

using clock = preview_player::clock;

// The building a benchmark's argument names: on the builder thread (1) or in idle turns alone (0).
preview_player::loop_building building_of(const benchmark::State& state) {
    return state.range(0) ? preview_player::loop_building::own_thread : preview_player::loop_building::idle_time;
}

// Loads the Data folder's show into the player and asks for its first frame; a folder that does not
// load skips the benchmark with the reason.
bool open(preview_player& player, benchmark::State& state) {
    intro_settings settings;
    settings.data_dir = default_data_dir();
    if (const load_report report = player.load(settings); report.failed()) {
        state.SkipWithError(report.first().message.c_str());
        return false;
    }
    player.seek(preview_position{0});
    return true;
}

void BM_preview_first_far_seek(benchmark::State& state) {
    headless_platform platform(fps);
    for (auto _ : state) {
        preview_player player(platform, fps, interval, building_of(state));
        const clock::time_point opened = clock::now();
        if (!open(player, state)) return;
        // The previewer's idle turns: short slices of work, a sleep when nothing is left.
        const clock::time_point due = opened + std::chrono::seconds(5);
        for (clock::time_point now = clock::now(); now < due; now = clock::now()) {
            const clock::time_point slice = std::min(due, now + std::chrono::milliseconds(8));
            if (!player.work(slice)) std::this_thread::sleep_until(std::min(due, now + std::chrono::milliseconds(100)));
        }
        int64_t held = 0;
        for (std::size_t i = 0; i < player.loop_checkpoint_count(); ++i) held += player.has_loop_checkpoint(i);

        const preview_position last{player.loop_frames() - 1};
        const clock::time_point asked = clock::now();
        if (!player.seek(last))
            while (player.shown() != last) player.work(clock::now() + std::chrono::milliseconds(20));
        state.SetIterationTime(std::chrono::duration<double>(clock::now() - asked).count());
        state.counters["checkpoints_at_seek"] = double(held);
    }
}
BENCHMARK(BM_preview_first_far_seek)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// From opening until every loop checkpoint is held, in the same idle turns, with the builder thread (/1)
// or without (/0); the CPU time is the process's (both threads), what the building takes on free cores.
void BM_preview_loop_checkpoints_held(benchmark::State& state) {
    headless_platform platform(fps);
    for (auto _ : state) {
        preview_player player(platform, fps, interval, building_of(state));
        if (!open(player, state)) return;
        while (player.work(clock::now() + std::chrono::milliseconds(8))) {
        }
    }
}
BENCHMARK(BM_preview_loop_checkpoints_held)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1)
    ->Unit(benchmark::kMillisecond);

preview_player& built_player() {
    static headless_platform platform(fps);
    static std::unique_ptr<preview_player> player;
    if (!player) {
        player = std::make_unique<preview_player>(platform, fps, interval);
        intro_settings settings;
        settings.data_dir = default_data_dir();
        player->load(settings);
        while (player->work(preview_player::clock::now() + std::chrono::seconds(1))) {
        }
    }
    return *player;
}

// Far apart moments, each the last frame before a checkpoint, so that no seek starts from the last one.
int64_t worst_frame(int64_t n, const preview_player& player) {
    const int64_t checkpoints = player.loop_frames() / interval;
    return (n * 37 % checkpoints) * interval + interval - 1;
}

void BM_preview_seek_worst_case(benchmark::State& state) {
    preview_player& player = built_player();
    int64_t n = 0;
    for (auto _ : state) {
        if (!player.seek(preview_position{worst_frame(++n, player)})) state.SkipWithError("the seek waited");
    }
    state.counters["checkpoint_MiB"] = double(player.checkpoint_bytes()) / (1 << 20);
    state.counters["checkpoints"] = double(player.loop_checkpoint_count());
}
BENCHMARK(BM_preview_seek_worst_case)->Unit(benchmark::kMillisecond)->Iterations(30);

// The ending's first frame at a moment far from the ending shown before: the loop is replayed up to
// that moment and the ending begun there.
void BM_preview_new_ending(benchmark::State& state) {
    preview_player& player = built_player();
    int64_t n = 0;
    for (auto _ : state) {
        if (!player.seek(preview_position{worst_frame(++n, player), 0})) state.SkipWithError("the seek waited");
    }
}
BENCHMARK(BM_preview_new_ending)->Unit(benchmark::kMillisecond)->Iterations(30);

// A frame step of playback while the first scroller stands whole (from 10 s on), the measure of how its
// rows read included; and that measure alone on the same frame, its part of the step.
void BM_preview_step_with_rows(benchmark::State& state) {
    headless_platform platform(fps);
    preview_player player(platform, fps, 1 << 20);
    intro_settings settings;
    settings.data_dir = default_data_dir();
    if (const load_report report = player.load(settings); report.failed()) {
        state.SkipWithError(report.first().message.c_str());
        return;
    }
    player.seek(preview_position{10 * fps});
    for (auto _ : state) player.advance();
    state.counters["rows"] = double(player.shown_legibility().rows);
}
BENCHMARK(BM_preview_step_with_rows)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_preview_rows_measure(benchmark::State& state) {
    headless_platform platform(fps);
    intro_settings settings;
    settings.data_dir = default_data_dir();
    settings.sound_off = true;
    loaded_show loaded = intro_load(platform, settings);
    if (loaded.failed()) {
        state.SkipWithError(loaded.report.first().message.c_str());
        return;
    }
    intro_show& show = *loaded.show;
    double t = 0.0;
    for (int64_t frame = 0; frame <= 10 * fps; ++frame) {
        t = show.demo_time;
        intro_loop_turn(show);
    }
    frame_legibility f;
    for (auto _ : state) benchmark::DoNotOptimize(f = measure_frame_legibility(show, t));
    state.counters["rows"] = double(f.rows);
}
BENCHMARK(BM_preview_rows_measure)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
