// Every member of the span family in each instruction-set form, on two workloads: a full-screen quad
// and 2 000 scattered triangles of about 32 pixels (the size of the show's scene triangles). The
// counters give the cost per drawn pixel: nanoseconds, and clock cycles at the processor's nominal
// rate; scripts/span-profile.sh adds the instructions per drawn pixel by running the same benchmarks
// under callgrind.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "display/imagebuffer.h"
#include "display/texture.h"
#include "raster/corner3d.h"
#include "raster/raster_state.h"
#include "raster/rasterizer.h"
#include "raster/span_kind.h"
#include "raster/triangle_routines.h"
#include "raster_workload.h"

namespace {

constexpr int W = 320, H = 240;
constexpr int MAP = 256, MAP_SHIFT = 8;

std::vector<uint32_t> random_map(uint32_t seed) {
    std::vector<uint32_t> map(MAP * MAP);
    std::mt19937 rng(seed);
    for (auto& p : map) p = uint32_t(rng()) & 0xFFFFFFu;
    return map;
}

std::vector<uint8_t> level_table(uint32_t seed) {
    std::vector<uint8_t> table(256);
    std::mt19937 rng(seed);
    for (auto& v : table) v = uint8_t(rng());
    return table;
}

// Corners three by three.
std::vector<corner3D> full_screen() {
    const corner3D a = workload_corner(0, 0, 0.5f), b = workload_corner(W, 0, 0.5f);
    const corner3D c = workload_corner(0, H, 0.5f), d = workload_corner(W, H, 0.5f);
    return {a, b, c, b, d, c};
}

std::vector<corner3D> small_triangles() { return scattered_triangles(32.0, 2000, W, H); }

// A target with every register a member may read loaded.
struct bench_target {
    imagebuffer frame{W, H};
    depthbuffer depth{W, H};
    raster_state s;
    std::vector<uint32_t> tex = random_map(1), env = random_map(2);
    std::vector<uint8_t> transparency = level_table(3), alpha_mix = level_table(4);
    int frames = 0;

    bench_target() {
        set_target(s, frame, depth);
        set_depth_step(s, 1.0f, 100.0f);
        clear_depth(s, -1.0f);
        frame.clear(0x40);
        s.texels = tex.data();
        s.u_mask = s.v_mask = MAP - 1;
        s.width_shift = MAP_SHIFT;
        s.env_texels = env.data();
        s.env_width_shift = MAP_SHIFT;
        s.env_last = MAP * MAP - 1;
        s.transparency = transparency.data();
        s.alpha_mix = alpha_mix.data();
    }

    // Each frame's depth values lie in front of the last frame's, so every pixel of a frame is drawn.
    void next_frame() {
        end_frame(s);
        if (++frames % 1024 == 0) clear_depth(s, -1.0f);
        begin_drawing(s);
    }

    // Kept out of line: the instruction profile counts what runs inside it.
    [[gnu::noinline]] void draw(const std::vector<corner3D>& corners) {
        for (std::size_t i = 0; i + 2 < corners.size(); i += 3) draw_triangle(s, &corners[i], &corners[i + 1], &corners[i + 2]);
    }
};

// The pixel centres the triangles cover, each triangle counted on its own (overlaps count twice, as
// they are drawn twice).
int64_t covered_pixels(const std::vector<corner3D>& corners) {
    bench_target t;
    int32_t light = -1;
    for (int32_t i = 0; i < SPAN_MEMBER_COUNT && light < 0; ++i)
        if (span_members()[std::size_t(i)].kind == span_kind{colour_source::light}) light = i;
    t.s.form = simd_form::sse2;
    t.s.span = span_in_form(light, simd_form::sse2);
    constexpr uint32_t untouched = 0xFF000000u;  // no colour the member draws has a top byte
    std::fill(t.frame.pixels, t.frame.pixels + W * H, untouched);
    int64_t covered = 0;
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        t.next_frame();
        draw_triangle(t.s, &corners[i], &corners[i + 1], &corners[i + 2]);
        // Only the triangle's bounding rows can have changed.
        const float top = std::min({corners[i].y, corners[i + 1].y, corners[i + 2].y});
        const float bottom = std::max({corners[i].y, corners[i + 1].y, corners[i + 2].y});
        const int first = std::clamp(int(std::floor(top)), 0, H), end = std::clamp(int(std::ceil(bottom)) + 1, 0, H);
        for (uint32_t& p : std::span(t.frame.pixels + first * W, std::size_t((end - first) * W)))
            if (p != untouched) ++covered, p = untouched;
    }
    return covered;
}

std::string mix_name(int32_t mix) {
    switch (mix) {
        case MIX_TEXSUBENV: return "texsubenv";
        case MIX_ENVSUBTEX: return "envsubtex";
        case MIX_ADD: return "add";
        case MIX_BLEND50: return "blend50";
        case MIX_ALPHABLEND: return "alphablend";
        case MIX_SUB: return "sub";
        case MIX_BLEND3DS: return "blend3ds";
        default: return std::to_string(mix);
    }
}

std::string kind_name(const span_kind& k) {
    static const char* const colours[] = {"fill", "light", "texel", "env", "maps"};
    static const char* const blends[] = {"opaque", "add", "half", "table", "nothing"};
    std::string name = colours[int(k.colour)];
    if (k.colour == colour_source::maps) name.append("(").append(mix_name(k.maps_mix)).append(")");
    if (k.light_mix != 0) name.append(" lit ").append(mix_name(k.light_mix));
    name.append(" ").append(blends[int(k.blend)]);
    if (!k.writes_depth) name += " no-z";
    return name;
}

double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Arguments: member index, form (0 SSE2, 1 AVX2), workload (0 full screen, 1 small triangles).
void BM_span_member(benchmark::State& state) {
    const auto index = int32_t(state.range(0));
    const auto form = simd_form(state.range(1));
    if (!simd_form_runs(form)) {
        state.SkipWithError("this processor does not run the form");
        return;
    }
    static const std::vector<corner3D> workloads[] = {full_screen(), small_triangles()};
    static const int64_t covered[] = {covered_pixels(workloads[0]), covered_pixels(workloads[1])};
    benchmark::DoNotOptimize(covered);
    const std::vector<corner3D>& corners = workloads[state.range(2)];
    const span_kind kind = span_members()[std::size_t(index)].kind;
    state.SetLabel(kind_name(kind) + (state.range(1) ? "; avx2" : "; sse2") + (state.range(2) ? "; small" : "; full"));

    static bench_target t;
    t.s.form = form;
    t.s.span = span_in_form(index, form);
    const double start = thread_seconds();
    for (auto _ : state) {
        t.next_frame();
        t.draw(corners);
        benchmark::ClobberMemory();
    }
    const double seconds = thread_seconds() - start;
    const double pixels = double(covered[state.range(2)]) * double(state.iterations());
    state.counters["pixels/frame"] = double(covered[state.range(2)]);
    state.counters["triangles/frame"] = double(corners.size() / 3);
    state.counters["ns/pixel"] = seconds * 1e9 / pixels;
    state.counters["cycles/pixel"] = seconds * benchmark::CPUInfo::Get().cycles_per_second / pixels;
}

void members(benchmark::internal::Benchmark* b) {
    for (int32_t i = 0; i < SPAN_MEMBER_COUNT; ++i)
        if (span_members()[std::size_t(i)].kind.blend != blend_kind::nothing)
            for (int form = 0; form < 2; ++form)
                for (int workload = 0; workload < 2; ++workload) b->Args({i, form, workload});
    b->ArgNames({"member", "avx2", "small"});
}

}  // namespace

BENCHMARK(BM_span_member)->Apply(members);
