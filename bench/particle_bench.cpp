// 1000 live particles under wind and gravity: the simulation and sprite filing alone, and the whole
// frame (sprites sorted and added to a 320x240 picture by the rasterizer).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "base/fatal_error.h"
#include "display/imagebuffer.h"
#include "display/texture.h"
#include "engine3d/frame_state.h"
#include "engine3d/math_init.h"
#include "engine3d/particle_system.h"
#include "engine3d/scene_player.h"
#include "engine3d/space_warp.h"
#include "formats/q3d_loader.h"
#include "raster/rasterizer.h"

namespace {

constexpr int32_t PARTICLES = 1000;
constexpr int32_t FRAMES = 1000000;  // frame times step by one frame for the whole run

// Holds a scene with a wind, a gravity and a 1000-particle fountain, plus the 16x16 sprite and the
// draw context. The constructor inits the scene and renders 60 frames, so the system is full
// before timing.
struct particle_scene {
    imagebuffer frame{320, 240};
    draw_context context;
    texture sprite;
    std::vector<uint32_t> texels;
    scene_player scene;
    particle_system* system = nullptr;
    int64_t step = 0;

    particle_scene() {
        set_frame(context, frame);
        sprite.width = sprite.height = 16;
        sprite.count = 16 * 16;
        texels.resize(16 * 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // 8 * r² / 8 is r², so the sprite is a grey disc of brightness 64 - r²: 64 at the
                // centre (8, 8), falling to 0 at a distance of 8 and beyond.
                const int d = std::max(0, 64 - 8 * ((x - 8) * (x - 8) + (y - 8) * (y - 8)) / 8);
                // Multiplying by 0x010101 puts d in all three channels.
                texels[static_cast<size_t>(y * 16 + x)] = static_cast<uint32_t>(d * 0x010101);
            }
        sprite.pixels = texels.data();
        append_builtin_materials(scene);

        scene_camera& c = scene.cameras.emplace_back();
        c.position = {0, 40, -220};
        c.target = {0, 40, 0};
        c.half_fov = 0.5f;
        c.fov_tangent = 0.5463f;
        c.far_distance = 2000.0f;

        auto wind = std::make_unique<wind_object>();
        wind->name = "wind";
        wind->strength = 1.0f;
        wind->shape = 1;
        wind->position = {-200, 0, 0};
        auto gravity = std::make_unique<gravity_object>();
        gravity->name = "gravity";
        gravity->strength = -6.0f;
        auto p = std::make_unique<particle_system>();
        p->name = "fountain";
        p->max_particles = PARTICLES;
        p->life = 50.0f;  // 20 a frame: a full system after 50 frames
        p->end_time = static_cast<float>(FRAMES);
        p->speed = -20.0f;
        p->variation = 10.0f;
        p->emitter_width = p->emitter_length = 10.0f;
        // These names match the wind and gravity objects set above.
        p->warp_names = {"wind", "gravity"};
        p->flare_texture = &sprite;
        p->flare_scale_x = p->flare_scale_y = 15000.0f;  // about 5 pixels wide at 220 units
        system = p.get();
        scene.objects.push_back(std::move(wind));
        scene.objects.push_back(std::move(gravity));
        scene.objects.push_back(std::move(p));

        scene.set_imagebuffer(&frame);
        scene.set_time(0.0, 1.0);
        scene.frame_count = FRAMES + 1;
        stop_on(scene.init(context));
        // math_init runs after scene.init and before the warm-up frames.
        math_init();
        // The 60 warm-up frames pass the 50 frames needed to fill the system.
        for (int i = 0; i < 60; ++i) next_frame();
    }

    // step rises by one per call and wraps at FRAMES; for example, step 61 gives 0.000061.
    double next_time() { return static_cast<double>(++step % FRAMES) / FRAMES; }
    void next_frame() {
        // The frame is cleared to 0 first, so after a render every nonzero pixel was drawn in that
        // frame.
        frame.clear(0);
        scene.render(context, next_time());
    }
    // A particle counts as live when its age is above 0.
    int live() const {
        return static_cast<int>(std::count_if(system->state.particles.begin(), system->state.particles.end(),
                                              [](const particle& q) { return q.age > 0.0f; }));
    }
};

void report(benchmark::State& state, const particle_scene& b) {
    state.counters["live"] = b.live();
    // Half the deferred list's size is reported as sprites.
    state.counters["sprites"] = b.context.deferred_list.size() / 2;
}

void BM_Particles1000_Simulate(benchmark::State& state) {
    particle_scene b;
    scene_camera& camera = b.scene.cameras[0];
    for (auto _ : state) {
        // Only the deferred list is emptied. The loop calls each object's draw directly at the
        // next frame number (step % FRAMES), with no lights and no rasterizing.
        b.context.deferred_list.reset();
        const float t = static_cast<float>(b.next_time() * FRAMES);
        for (auto& o : b.scene.objects) o->draw(b.context, t, camera, nullptr);
        benchmark::DoNotOptimize(b.context.deferred_list.size());
    }
    report(state, b);
}
BENCHMARK(BM_Particles1000_Simulate)->Unit(benchmark::kMicrosecond);

void BM_Particles1000_Frame(benchmark::State& state) {
    particle_scene b;
    for (auto _ : state) {
        b.next_frame();
        benchmark::DoNotOptimize(b.frame.pixels[320 * 120 + 160]);
    }
    report(state, b);
    int lit = 0;
    // Counts the pixels the last frame drew, since next_frame clears the frame to 0 first.
    for (int i = 0; i < b.frame.count; ++i) lit += b.frame.pixels[i] != 0;
    state.counters["pixels_covered"] = lit;
}
BENCHMARK(BM_Particles1000_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
