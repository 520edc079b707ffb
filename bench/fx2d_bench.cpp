// Each 2D effect's render on a 320x240 target, and the layers of one loop frame together.

#include "base/fatal_error.h"
#include "fx2d/bump2D.h"
#include "fx2d/flash2D.h"
#include "fx2d/picture2D.h"
#include "fx2d/quadro2D.h"
#include "fx2d/TextScroller2D.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

namespace {

constexpr int kWidth = 320, kHeight = 240;

// A deterministic busy pattern (every pixel differs from its neighbours).
uint32_t busy(uint32_t i) {
    // Mixes the index with shifts and an odd multiplier, then keeps the low 24 bits, giving a
    // colour with no top byte.
    i ^= i >> 7;
    i *= 0x9E3779B1u;
    return (i ^ (i >> 15)) & 0x00FFFFFFu;
}

void fill_texture(texture& t, int w, int h, uint32_t seed) {
    t.width = w;
    t.height = h;
    t.count = w * h;
    // storage is sized first and pixels set from it afterwards, since resizing can move the data.
    t.storage.resize(size_t(t.count));
    for (int i = 0; i < t.count; ++i) t.storage[size_t(i)] = busy(uint32_t(i) + seed);
    t.pixels = t.storage.data();
}

// A bump effect drawing into a shared target. Its own frame, filled with the busy pattern, is the
// height map, and a 320x240 lightmap texture with seed 77 is lit over it.
struct bump_layer {
    imagebuffer frame{kWidth, kHeight};
    bump2D bump;
    explicit bump_layer(imagebuffer& target) {
        for (int i = 0; i < frame.count; ++i) frame.pixels[i] = busy(uint32_t(i));
        fill_texture(bump.lightmap, kWidth, kHeight, 77);
        bump.set_imagebuffer(&target);
        bump.set_heightmap_buffer(frame);
        // init runs after the target and both maps are set.
        stop_on(bump.init());
    }
};

struct scroller_layer {
    TextScroller2D scroller;
    explicit scroller_layer(imagebuffer& target) {
        scroller.set_imagebuffer(&target);
        stop_on(scroller.set_height_parameters(20, 220, 0, 0, 3, 6, 0.05f));
        const std::string row = "jPIXEL CARNIVAL 2026 INVITATION  @ 12345e";  // 40 characters: a full row
        // Sixteen copies of the full row, each colour one higher in its low byte.
        for (int i = 0; i < 16; ++i) stop_on(scroller.add_line(row.c_str(), 0x00FFC080u + uint32_t(i)));
        stop_on(scroller.init());
    }
};

struct logo_layer {
    quadro2D logo;
    explicit logo_layer(imagebuffer& target) {
        // A 160x80 busy picture with seed 5 serves as the logo.
        fill_texture(logo.picture, 160, 80, 5);
        logo.set_geometry(160, 120, 45, 8, 0.06f, 0);
        logo.set_imagebuffer(&target);
        stop_on(logo.init());
    }
};

// Rows 34 to 240 - 68 inclusive give 139 rows of 320 pixels: 44 480 pixels per render.
constexpr int kBumpPixels = (kHeight - 68 - 34 + 1) * kWidth;

void BM_bump2D(benchmark::State& state) {
    imagebuffer layer(kWidth, kHeight);
    bump_layer b(layer);
    for (auto _ : state) {
        b.bump.render(0.5);
        benchmark::DoNotOptimize(layer.pixels[kWidth * 100]);
    }
    // The counter is 44 480e-9 x iterations / seconds; inverting it gives seconds x 1e9 / pixels
    // drawn, the nanoseconds per pixel.
    state.counters["ns_per_pixel"] =
        benchmark::Counter(double(kBumpPixels) * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_bump2D)->Unit(benchmark::kMicrosecond);

void BM_TextScroller2D_16_lines(benchmark::State& state) {
    imagebuffer layer(kWidth, kHeight);
    layer.clear(0);
    scroller_layer s(layer);
    for (auto _ : state) {
        s.scroller.render(0.5);
        benchmark::DoNotOptimize(layer.pixels[kWidth * 100]);
    }
}
BENCHMARK(BM_TextScroller2D_16_lines)->Unit(benchmark::kMicrosecond);

// Outline phase at s = 0.6 x split (a full trail), picture phase at its middle.
void BM_quadro2D(benchmark::State& state) {
    imagebuffer layer(kWidth, kHeight);
    layer.clear(0);
    logo_layer l(layer);
    // Argument 0 picks t = 0.036 for the outline phase, and any other value picks t = 0.5 for the
    // picture phase.
    const double t = state.range(0) == 0 ? 0.036 : 0.5;
    for (auto _ : state) {
        l.logo.render(t);
        benchmark::DoNotOptimize(layer.pixels[kWidth * 100]);
    }
}
BENCHMARK(BM_quadro2D)->Arg(0)->Arg(1)->ArgName("picture_phase")->Unit(benchmark::kMicrosecond);

void BM_picture2D_draw_add(benchmark::State& state) {
    imagebuffer layer(kWidth, kHeight);
    layer.clear(0);
    picture2D word;
    fill_texture(word.picture, 128, 32, 9);
    for (auto _ : state) {
        // Adds the 128x32 picture at (96, 100); the layer is not cleared between draws.
        word.draw_add(96, 100, layer);
        benchmark::DoNotOptimize(layer.pixels[kWidth * 100]);
    }
}
BENCHMARK(BM_picture2D_draw_add)->Unit(benchmark::kMicrosecond);

void BM_flash2D(benchmark::State& state) {
    imagebuffer layer(kWidth, kHeight);
    layer.clear(0);
    flash2D flash;
    flash.set_imagebuffer(&layer);
    // The flash's window runs from 0.4 to 0.6, and the render time 0.45 falls inside it.
    flash.set_time(0.4, 0.6);
    for (auto _ : state) {
        flash.render(0.45);
        benchmark::DoNotOptimize(layer.pixels[kWidth * 100]);
    }
}
BENCHMARK(BM_flash2D)->Unit(benchmark::kMicrosecond);

// The layers of one loop frame: the lit relief, a 16-line scroller, a logo and a flash.
void BM_loop_frame_layers(benchmark::State& state) {
    imagebuffer layer(kWidth, kHeight);
    layer.clear(0);
    // All four layers draw into the same buffer each iteration, in the order bump, scroller, logo,
    // flash.
    bump_layer b(layer);
    scroller_layer s(layer);
    logo_layer l(layer);
    flash2D flash;
    flash.set_imagebuffer(&layer);
    flash.set_time(0.4, 0.6);
    const double logo_t = state.range(0) == 0 ? 0.036 : 0.5;
    for (auto _ : state) {
        b.bump.render(0.5);
        s.scroller.render(0.5);
        l.logo.render(logo_t);
        flash.render(0.45);
        benchmark::DoNotOptimize(layer.pixels[kWidth * 100]);
    }
}
BENCHMARK(BM_loop_frame_layers)->Arg(0)->Arg(1)->ArgName("logo_picture_phase")->Unit(benchmark::kMicrosecond);

}  // namespace
