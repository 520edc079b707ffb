// Walking hostile scripts the way the loaders do: the time must grow in proportion to the text
// (Complexity reports the fit). Each text repeats one malformed piece until it is n characters long.
#include <benchmark/benchmark.h>

#include <string>

#include "formats/script_reader.h"

namespace {

std::string repeated(const std::string& piece, int64_t n) {
    std::string text;
    text.reserve(static_cast<std::size_t>(n) + piece.size());
    while (static_cast<int64_t>(text.size()) < n) text += piece;
    return text;
}

// Every block word, name, key and value, as every script kind reads them.
std::size_t walk(const std::string& text) {
    std::size_t seen = 0;
    for_each_block(text, [&](const script_token& word, int pos) {
        seen += word.length + read_quoted(text, pos).length;
        for_each_setting(text, pos, [&](const script_token& key, int at) { seen += key.length + read_quoted(text, at).length; });
    });
    return seen;
}

void walk_text(benchmark::State& state, const std::string& opening, const std::string& piece, const std::string& closing) {
    const std::string text = clean_script(repeated(opening, state.range(0) / 2) + repeated(piece, state.range(0) / 2) + closing);
    for (auto _ : state) benchmark::DoNotOptimize(walk(text));
    state.SetComplexityN(state.range(0));
}

// Nested braces: every "}" starts a block whose word runs to the end of the text.
void BM_ScriptNestedBraces(benchmark::State& state) { walk_text(state, "{", "}", ""); }
// Blocks without braces or quotes: each one's name, body and settings lie far ahead.
void BM_ScriptBlocksWithoutBodies(benchmark::State& state) { walk_text(state, "material}", "material}", "\"n\"{k\"v\";}"); }
// One block of settings without values or semicolons.
void BM_ScriptSettingsWithoutValues(benchmark::State& state) { walk_text(state, "material\"m\"{", "k;", "}\""); }

}  // namespace

BENCHMARK(BM_ScriptNestedBraces)->RangeMultiplier(4)->Range(10000, 160000)->Complexity();
BENCHMARK(BM_ScriptBlocksWithoutBodies)->RangeMultiplier(4)->Range(10000, 160000)->Complexity();
BENCHMARK(BM_ScriptSettingsWithoutValues)->RangeMultiplier(4)->Range(10000, 160000)->Complexity();
