// The effects the show does not schedule, each rendering one 320x240 frame. Effects that change their
// picture in place get the same picture back before every frame (outside the timing), so every
// iteration does the same work. Pictures: "scene", smooth shapes and gradients like a rendered frame;
// "busy", every pixel unrelated to its neighbours (the worst case for tomato2D, which paints wherever
// blocks differ).

#include "base/fatal_error.h"
#include "fx2d/Mosaic2D.h"
#include "fx2d/Rainbow2D.h"
#include "fx2d/Rubbing2D.h"
#include "fx2d/Sniper2D.h"
#include "fx2d/blur2D.h"
#include "fx2d/clouds2D.h"
#include "fx2d/line_draw.h"
#include "fx2d/noise2D.h"
#include "fx2d/path_draw.h"
#include "fx2d/plasma2D.h"
#include "fx2d/tomato2D.h"
#include "fx2d/zblur.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kWidth = 320, kHeight = 240;

// The same 24-bit busy pattern as the other effect benchmarks.
uint32_t busy(uint32_t i) {
    i ^= i >> 7;
    i *= 0x9E3779B1u;
    return (i ^ (i >> 15)) & 0x00FFFFFFu;
}

uint32_t scene_pixel(int x, int y) {
    // Each channel is clamped to 0..255 before being packed as red << 16 | green << 8 | blue.
    auto channel = [](double v) { return uint32_t(std::clamp(v, 0.0, 255.0)); };
    double r = 128 + 100 * std::sin(x * 0.031 + y * 0.012), g = 110 + 90 * std::sin(y * 0.043 - x * 0.007),
           b = 90 + 80 * std::cos((x + y) * 0.021);
    // Inside a circle of radius 60 around (200, 110), the colour is overwritten. Green runs from
    // 280 at the circle's top, clamped to 255, down to 160 at its bottom.
    const double dx = x - 200, dy = y - 110;
    if (dx * dx + dy * dy < 60 * 60) r = 250, g = 220 - dy, b = 60;  // a lit ball
    // Pixels with x from 41 to 119 and y from 141 to 209 keep 30% of their red and green and get
    // blue 200.
    if (x > 40 && x < 120 && y > 140 && y < 210) r *= 0.3, g *= 0.3, b = 200;  // a dark box
    return channel(r) << 16 | channel(g) << 8 | channel(b);
}

enum picture_kind { scene = 0, busy_pixels = 1 };

// Argument 0 fills the scene picture, and any other value fills the busy one.
void fill(imagebuffer& b, int kind) {
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            b.pixels[y * b.width + x] = kind == scene ? scene_pixel(x, y) : busy(uint32_t(y * b.width + x));
}

// An in-place effect rendering at t, its picture restored before each frame.
template <class Effect, class Setup>
void run_in_place(benchmark::State& state, int kind, double t, Setup setup) {
    imagebuffer picture(kWidth, kHeight), target(kWidth, kHeight);
    fill(picture, kind);
    Effect fx;
    fx.set_imagebuffer(&target);
    setup(fx);
    stop_on(fx.init());
    // 76 800 pixels x 4 bytes: 307 200 bytes restored each iteration.
    const size_t bytes = size_t(picture.count) * sizeof(uint32_t);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(target.pixels, picture.pixels, bytes);
        state.ResumeTiming();
        fx.render(t);
        benchmark::DoNotOptimize(target.pixels[kWidth * 100]);
    }
}

// A generic lambda that takes any effect and does nothing, for effects with no settings.
constexpr auto no_setup = [](auto&) {};

// Runs a benchmark on both pictures: 0 is scene and 1 is busy, shown under the argument name busy.
#define PICTURES ->Arg(scene)->Arg(busy_pixels)->ArgName("busy")->Unit(benchmark::kMicrosecond)

void BM_blur2D(benchmark::State& state) {
    // The blur centre is at (200, 90), with 0.12 as the third setting.
    run_in_place<blur2D>(state, int(state.range(0)), 0.5, [](blur2D& b) { b.set_center(200, 90, 0.12f); });
}
BENCHMARK(BM_blur2D) PICTURES;

void BM_zblur(benchmark::State& state) {
    imagebuffer target(kWidth, kHeight), previous(kWidth, kHeight);
    // The current and previous frames start with the same picture, and the target is not refilled
    // between renders.
    fill(target, int(state.range(0)));
    fill(previous, int(state.range(0)));
    zblur z;
    z.set_imagebuffer(&target);
    z.set_imagein(&previous);
    stop_on(z.init());
    for (auto _ : state) {
        z.render(0.5);
        benchmark::DoNotOptimize(target.pixels[kWidth * 100]);
    }
}
BENCHMARK(BM_zblur) PICTURES;

void BM_Rainbow2D(benchmark::State& state) { run_in_place<Rainbow2D>(state, int(state.range(0)), 0.5, no_setup); }
BENCHMARK(BM_Rainbow2D) PICTURES;

void BM_Rubbing2D(benchmark::State& state) {
    imagebuffer target(kWidth, kHeight), out(kWidth, kHeight);
    fill(target, int(state.range(0)));
    Rubbing2D r;
    r.set_imagebuffer(&target);
    // Output goes to out, the buffer the loop reads; target is filled once.
    stop_on(r.set_imageout(&out));
    stop_on(r.init());
    for (auto _ : state) {
        r.render(0.5);
        benchmark::DoNotOptimize(out.pixels[kWidth * 100]);
    }
}
BENCHMARK(BM_Rubbing2D) PICTURES;

// Block sizes: 34 at the window's start, 2 at its end.
void BM_Mosaic2D(benchmark::State& state) {
    // Only the scene picture is used; argument 34 runs at t = 0, and anything else at t = 1.
    run_in_place<Mosaic2D>(state, scene, state.range(0) == 34 ? 0.0 : 1.0, no_setup);
}
BENCHMARK(BM_Mosaic2D)->Arg(34)->Arg(2)->ArgName("block")->Unit(benchmark::kMicrosecond);

// Radius 7 (sin(1.57)) and 3 (sin(4.8)).
void BM_Sniper2D(benchmark::State& state) {
    run_in_place<Sniper2D>(state, scene, state.range(0) == 7 ? 0.049 : 0.15, no_setup);
}
BENCHMARK(BM_Sniper2D)->Arg(7)->Arg(3)->ArgName("radius")->Unit(benchmark::kMicrosecond);

void BM_tomato2D(benchmark::State& state) { run_in_place<tomato2D>(state, int(state.range(0)), 0.5, no_setup); }
BENCHMARK(BM_tomato2D) PICTURES;

void BM_tomato2D_blur_image(benchmark::State& state) {
    imagebuffer source(kWidth, kHeight), out(kWidth, kHeight);
    fill(source, scene);
    for (auto _ : state) {
        // The static blur runs from source into out on each iteration.
        stop_on(tomato2D::blur_image(source, out));
        benchmark::DoNotOptimize(out.pixels[kWidth * 100]);
    }
}
BENCHMARK(BM_tomato2D_blur_image)->Unit(benchmark::kMicrosecond);

template <class Effect>
void BM_generator(benchmark::State& state) {
    imagebuffer target(kWidth, kHeight);
    Effect fx;
    fx.set_imagebuffer(&target);
    // The target is never filled; the effect renders into it from t = 0.25 onward.
    stop_on(fx.init());
    double t = 0.25;
    for (auto _ : state) {
        fx.render(t);
        // 5 400 = 90 x 60, so a step of 1/5400 is one frame of a 90-second window. Starting from
        // 0.25, the time passes 1.0 after about 4 050 frames and then restarts.
        t += 1.0 / 5400.0;  // one frame at 60 frames per second
        if (t > 1.0) t = 0.25;
        benchmark::DoNotOptimize(target.pixels[kWidth * 100]);
    }
}
BENCHMARK(BM_generator<noise2D>)->Name("BM_noise2D")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_generator<clouds2D>)->Name("BM_clouds2D")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_generator<plasma2D>)->Name("BM_plasma2D")->Unit(benchmark::kMicrosecond);

void BM_plasma2D_trail(benchmark::State& state) {
    imagebuffer target(kWidth, kHeight);
    plasma2D fx;
    fx.set_imagebuffer(&target);
    // Feedback settings 1, 2 and 3 are set before init; otherwise the setup matches the plasma
    // generator.
    fx.set_feedback(1, 2, 3);
    stop_on(fx.init());
    double t = 0.25;
    for (auto _ : state) {
        fx.render(t);
        t += 1.0 / 5400.0;
        benchmark::DoNotOptimize(target.pixels[kWidth * 100]);
    }
}
BENCHMARK(BM_plasma2D_trail)->Unit(benchmark::kMicrosecond);

// A spline path of seven points across the frame, as 96 lines.
void BM_draw_path(benchmark::State& state) {
    imagebuffer target(kWidth, kHeight);
    target.clear(0);
    spline2D path;
    for (auto [x, y] : {std::pair{40, 190}, {75, 60}, {125, 165}, {160, 45}, {200, 180}, {245, 70}, {285, 175}})
        path.add_point(float(x), float(y));
    // Tangents are computed once, after all seven points are in and before any drawing.
    path.path_tangents();
    for (auto _ : state) {
        // Argument 1 draws the antialiased path and 0 the plain one, both as 96 lines in colour
        // (255, 200, 100), onto a target that is not cleared between iterations.
        if (state.range(0)) draw_path_aa(path, 96, 255, 200, 100, target);
        else draw_path(path, 96, 255, 200, 100, target);
        benchmark::DoNotOptimize(target.pixels[kWidth * 100]);
    }
}
BENCHMARK(BM_draw_path)->Arg(0)->Arg(1)->ArgName("aa")->Unit(benchmark::kMicrosecond);

}  // namespace
