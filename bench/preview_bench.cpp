// The previewer's first seek after loading, to the loop's last frame: no checkpoint exists yet, so the
// whole loop is replayed (the waiting the maker sees until the checkpoints are built). Then its seeks once
// its checkpoints are built: each lands the farthest a seek can from the
// checkpoint below it (the frame before the next checkpoint), so it restores and replays a whole interval
// less one frame; and an ending begun at such a frame, which first replays the loop up to it. The memory
// the checkpoints take is counted in bytes. Reads the Data folder beside this program.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/headless_platform.h"
#include "app/preview_player.h"
#include "base/program_folder.h"

namespace {

constexpr int32_t fps = 60;
constexpr int64_t interval = 60;

// Runs first: the other benchmarks' player loads the show after it, and keeps it.
void BM_preview_first_far_seek(benchmark::State& state) {
    headless_platform platform(fps);
    intro_settings settings;
    settings.data_dir = default_data_dir();
    for (auto _ : state) {
        state.PauseTiming();
        preview_player player(platform, fps, interval);
        player.load(settings);
        state.ResumeTiming();
        if (!player.seek(preview_position{player.loop_frames() - 1}))
            while (player.work(preview_player::clock::now() + std::chrono::seconds(1)) && !player.has_shown()) {
            }
        if (player.shown() != preview_position{player.loop_frames() - 1}) state.SkipWithError("not shown");
    }
}
BENCHMARK(BM_preview_first_far_seek)->Unit(benchmark::kMillisecond)->Iterations(2);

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

}  // namespace
