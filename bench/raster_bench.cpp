// Rasterizer speed: fill rate over full-screen triangles in representative modes, triangle throughput
// for small lit textured triangles, and memset of the same buffer as the bound on any fill.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "base/fatal_error.h"
#include "display/imagebuffer.h"
#include "display/texture.h"
#include "raster/corner3d.h"
#include "raster/material.h"
#include "raster/raster_state.h"
#include "raster/rasterizer.h"
#include "raster_workload.h"

namespace {

constexpr int W = 320, H = 240;

std::unique_ptr<texture> random_texture(int size, uint32_t seed) {
    auto t = std::make_unique<texture>();
    t->width = t->height = size;
    t->count = size * size;
    t->storage.resize(size_t(t->count));
    std::mt19937 rng(seed);
    // Only the low 24 bits are random and the top byte stays zero; seeds 1 and 2 make the texture
    // and the environment map differ.
    for (auto& p : t->storage) p = uint32_t(rng()) & 0xFFFFFFu;
    t->pixels = t->storage.data();
    return t;
}

// Members are built in declaration order, so frame and depth already exist when the constructor
// body binds them as the target.
struct scene {
    imagebuffer frame{W, H};
    depthbuffer depth{W, H};
    raster_state raster;
    std::unique_ptr<texture> tex = random_texture(256, 1);
    std::unique_ptr<texture> env = random_texture(256, 2);
    int frames = 0;

    scene() {
        set_target(raster, frame, depth);
        set_depth_step(raster, 1.0f, 100.0f);
        clear_depth(raster, -1.0f);
        frame.clear(0x40);
    }

    // One frame as the scene player runs it; the buffer is cleared now and then so the offset stays small.
    void next_frame() {
        // The counter is shared by every benchmark that uses this scene, so depth clears fall
        // every 1024 frames across all of them, not within each one.
        end_frame(raster);
        if (++frames % 1024 == 0) clear_depth(raster, -1.0f);
        begin_drawing(raster);
    }
};

// One scene is built on first use and shared by all benchmarks; make_material also takes its
// textures from it.
scene& shared_scene() {
    static scene s;
    return s;
}

enum mode_id { FLAT, LIGHT, TEXEL, LIT_TEXEL, TEXEL_ENV, ADD, HALF, TABLE, LIT_TEXEL_ENV };

// Modes with a lighting or flat flag assign flags first, and the comma operator runs that before
// the lambdas OR in more; for example, LIT_TEXEL_ENV ends with MATERIAL_LIT | MATERIAL_TEXTURED |
// MATERIAL_ENVMAPPED.
material make_material(mode_id id) {
    scene& s = shared_scene();
    material m;
    auto textured = [&] {
        m.texture = s.tex.get();
        m.flags |= MATERIAL_TEXTURED;
    };
    auto env_mapped = [&] {
        m.envmap = s.env.get();
        m.flags |= MATERIAL_ENVMAPPED;
    };
    auto transparent = [&](int32_t type) {
        m.trasparency_type = type;
        // Every transparent mode uses the same amount, 160.
        m.trasparency_amount = 160;
        m.flags |= MATERIAL_TRANSPARENT;
    };
    switch (id) {
        case FLAT: m.flags = MATERIAL_FLAT; break;
        case LIGHT: m.flags = MATERIAL_LIT; break;
        case TEXEL: textured(); break;
        case LIT_TEXEL: m.flags = MATERIAL_LIT, textured(); break;
        case TEXEL_ENV: textured(), env_mapped(); break;
        case ADD: textured(), transparent(MIX_ADD); break;
        case HALF: textured(), transparent(MIX_BLEND50); break;
        case TABLE: textured(), transparent(MIX_ALPHA); break;
        case LIT_TEXEL_ENV: m.flags = MATERIAL_LIT, textured(), env_mapped(); break;
    }
    stop_on(prepare_material(m));
    return m;
}

// Indexed by mode_id, so the order must follow the enum.
const char* const mode_names[] = {"flat",          "light colour", "texel", "lit texel BLEND50", "texel+envmap",
                                  "texel add",     "texel half",   "texel table", "lit texel+envmap"};

void BM_fill_rate(benchmark::State& state) {
    scene& s = shared_scene();
    material m = make_material(mode_id(state.range(0)));
    state.SetLabel(mode_names[state.range(0)]);
    // Triangles a-b-c and b-d-c together cover the whole W×H target; the corners are made once,
    // outside the loop.
    const corner3D a = workload_corner(0, 0), b = workload_corner(W, 0), c = workload_corner(0, H), d = workload_corner(W, H);
    for (auto _ : state) {
        s.next_frame();
        // The material is selected again after each next_frame, so that cost is counted in every
        // frame.
        const triangle_routine draw = select_material(s.raster, &m);
        draw(s.raster, &a, &b, &c);
        draw(s.raster, &b, &d, &c);
        benchmark::ClobberMemory();
    }
    // Each iteration fills 76 800 pixels; kIsRate divides the total by the elapsed time, and the
    // /1e6 turns it into millions per second.
    state.counters["Mpixel/s"] =
        benchmark::Counter(double(W * H) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void fill_rate_args(benchmark::internal::Benchmark* b) {
    // One run for each mode from 0 to 8, which relies on the enum's order.
    for (int id = FLAT; id <= LIT_TEXEL_ENV; ++id) b->Arg(id);
    b->ArgName("mode");
}

// Triangles of about the given area in pixels, scattered and turned, lit and textured.
void BM_small_triangles(benchmark::State& state) {
    scene& s = shared_scene();
    const double area = double(state.range(0));
    material m = make_material(LIT_TEXEL);
    constexpr int count = 2000;
    // Triangle i uses corners 3i, 3i+1 and 3i+2.
    const std::vector<corner3D> corners = scattered_triangles(area, count, W, H);
    for (auto _ : state) {
        s.next_frame();
        const triangle_routine draw = select_material(s.raster, &m);
        for (int i = 0; i < count; ++i) draw(s.raster, &corners[size_t(3 * i)], &corners[size_t(3 * i + 1)], &corners[size_t(3 * i + 2)]);
        benchmark::ClobberMemory();
    }
    state.counters["Mtriangles/s"] =
        benchmark::Counter(double(count) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

// The bound on any fill: writing every pixel of the same buffer once.
void BM_memset_frame(benchmark::State& state) {
    scene& s = shared_scene();
    uint32_t grey = 0;
    for (auto _ : state) {
        // The byte changes every iteration, so no two successive writes are the same; memset puts
        // that byte into all four bytes of each pixel.
        std::memset(s.frame.pixels, int(++grey & 0xFF), size_t(W * H) * sizeof(uint32_t));
        benchmark::ClobberMemory();
    }
    state.counters["Mpixel/s"] =
        benchmark::Counter(double(W * H) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    // 320 × 240 × 4 = 307 200 bytes per iteration.
    state.SetBytesProcessed(int64_t(state.iterations()) * W * H * 4);
}

}  // namespace

BENCHMARK(BM_fill_rate)->Apply(fill_rate_args);
// Runs at about 10, 32 and 100 pixels per triangle.
BENCHMARK(BM_small_triangles)->Arg(10)->Arg(32)->Arg(100)->ArgName("pixels");
BENCHMARK(BM_memset_frame);
