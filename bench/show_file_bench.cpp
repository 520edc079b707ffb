// Reading the data folder's show file: parsing it, and parsing it with every file it names checked
// (the pictures decoded). Building the show from it is BM_intro_load.
#include <benchmark/benchmark.h>

#include "app/show_file.h"
#include "app/show_folder.h"
#include "base/program_folder.h"
#include "base/whole_file.h"

namespace {

void BM_show_file_parse(benchmark::State& state) {
    std::vector<uint8_t> bytes;
    if (load_whole_file((default_data_dir() + "/" + show_file_name).c_str(), bytes) != file_read::ok) {
        state.SkipWithError("no show file in the data folder");
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (auto _ : state) {
        show_programme programme;
        benchmark::DoNotOptimize(read_show_file(text, programme));
    }
}
BENCHMARK(BM_show_file_parse)->Unit(benchmark::kMillisecond);

void BM_show_folder_read(benchmark::State& state) {
    const std::string dir = default_data_dir();
    for (auto _ : state) {
        show_programme programme;
        benchmark::DoNotOptimize(read_show_folder(dir, programme, true));
    }
}
BENCHMARK(BM_show_folder_read)->Unit(benchmark::kMillisecond);

}  // namespace
