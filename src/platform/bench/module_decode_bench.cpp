// The music's decoding cost at the fallback rate of 11025 Hz: libopenmpt at 11025 Hz itself (each tick
// rounded down, every pass 0.2 s short) against module_decoder (22050 Hz, each pair of frames averaged),
// a block of 1024 output frames of the show's module at a time. Run with
// --benchmark_enable_random_interleaving=true to alternate the two.
#include "base/program_folder.h"
#include "base/whole_file.h"
#include "platform/module_decoder.h"
#include "platform/module_file.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {
constexpr std::size_t block = 1024;

std::unique_ptr<openmpt::module> show_module() {
    std::vector<uint8_t> file;
    if (load_whole_file((default_data_dir() + "/modulo.xm").c_str(), file) != file_read::ok) return nullptr;
    return parse_module(file);
}

void decode_11025_direct(benchmark::State& state) {
    auto module = show_module();
    if (!module) return state.SkipWithError("no Data/modulo.xm");
    std::vector<int16_t> out(2 * block);
    for (auto _ : state) benchmark::DoNotOptimize(module->read_interleaved_stereo(11025, block, out.data()));
    state.SetItemsProcessed(state.iterations() * int64_t(block));
}
BENCHMARK(decode_11025_direct)->Unit(benchmark::kMicrosecond);

void decode_11025_from_22050(benchmark::State& state) {
    auto module = show_module();
    if (!module) return state.SkipWithError("no Data/modulo.xm");
    module_decoder decoder;
    decoder.set_output(11025, block);
    std::vector<int16_t> out(2 * block);
    for (auto _ : state) benchmark::DoNotOptimize(decoder.decode(*module, out.data(), block));
    state.SetItemsProcessed(state.iterations() * int64_t(block));
}
BENCHMARK(decode_11025_from_22050)->Unit(benchmark::kMicrosecond);
}  // namespace
