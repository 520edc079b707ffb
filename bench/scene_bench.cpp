// Frame rate of the scene player on a scene of 20 lit, textured spheres of 500 faces each
// (10 000 faces) with two omni lights, rendered at 320x240.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/fatal_error.h"
#include "display/imagebuffer.h"
#include "display/texture.h"
#include "engine3d/mesh_object.h"
#include "engine3d/scene_player.h"
#include "formats/q3d_loader.h"
#include "raster/rasterizer.h"

namespace {

constexpr int RINGS = 10;
constexpr int SEGMENTS = 25;  // 2 x 10 x 25 = 500 faces per sphere

// A sphere about the object's origin, one mapping pair per vertex, each face given material m and
// smoothing group 1.
void build_sphere(mesh_object& o, float radius, material* m) {
    const float pi = 3.14159265f;
    o.vertices.reserve((RINGS + 1) * (SEGMENTS + 1));  // faces point into it
    for (int r = 0; r <= RINGS; ++r) {
        // Latitude runs from −π/2 at r = 0 (y = −radius) to π/2 at r = RINGS (y = radius).
        const float lat = pi * static_cast<float>(r) / RINGS - 0.5f * pi;
        for (int s = 0; s <= SEGMENTS; ++s) {
            // s runs to SEGMENTS inclusive, so each ring repeats its first position at the seam
            // with mapping u = 1 rather than 0.
            const float lon = 2.0f * pi * static_cast<float>(s) / SEGMENTS;
            vertex3D v;
            v.position = {radius * std::cos(lat) * std::cos(lon), radius * std::sin(lat),
                          radius * std::cos(lat) * std::sin(lon)};
            o.vertices.push_back(v);
            o.mapping.push_back({static_cast<float>(s) / SEGMENTS, static_cast<float>(r) / RINGS});
        }
    }
    // Vertex (r, s) in rows of SEGMENTS + 1.
    auto index = [](int r, int s) { return r * (SEGMENTS + 1) + s; };
    for (int r = 0; r < RINGS; ++r) {
        for (int s = 0; s < SEGMENTS; ++s) {
            const int quad[4] = {index(r, s), index(r, s + 1), index(r + 1, s + 1), index(r + 1, s)};
            // Each quad splits along its corner 0 to corner 2 diagonal.
            const int tris[2][3] = {{quad[0], quad[1], quad[2]}, {quad[0], quad[2], quad[3]}};
            for (const auto& t : tris) {
                face3D f;
                for (int k = 0; k < 3; ++k) {
                    f.vertices[k] = &o.vertices[t[k]];
                    f.mapping[k] = t[k];  // one mapping pair per vertex
                }
                f.mat = m;
                o.faces.push_back(f);
                o.smoothing_groups.push_back(1);
            }
        }
    }
}

struct bench_scene {
    imagebuffer frame{320, 240};
    draw_context context;
    texture tex;
    std::vector<uint32_t> texels;
    scene_player scene;

    bench_scene() {
        set_frame(context, frame);
        tex.width = 128;
        tex.height = 128;
        texels.resize(128 * 128);
        // A fixed pseudo-random pattern of 24-bit colours, top byte clear.
        for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
        tex.pixels = texels.data();
        tex.count = 128 * 128;

        material& m = scene.materials.emplace_back();
        m.name = "skin";
        m.texture = &tex;
        m.flags = MATERIAL_TEXTURED;
        // Counts only the scene's own material; the built-in ones are appended after it.
        scene.material_count = 1;
        append_builtin_materials(scene);

        for (int i = 0; i < 2; ++i) {
            omni_light& l = scene.lights.emplace_back();
            l.position = {i == 0 ? -8.0f : 8.0f, 6.0f, -12.0f};
            l.red = l.green = l.blue = 180.0f * 65536.0f;
            l.near_radius = 10.0f;
            l.far_radius = 40.0f;
        }
        scene_camera& c = scene.cameras.emplace_back();
        c.position = {0, 0, -8};
        c.target = {0, 0, 0};
        // half_fov π/4, whose tangent is the 1 given to fov_tangent.
        c.half_fov = 0.7853982f;
        c.fov_tangent = 1.0f;

        for (int i = 0; i < 20; ++i) {
            auto o = std::make_unique<mesh_object>();
            build_sphere(*o, 1.4f, &scene.materials[0]);
            // Five columns by four rows: x from −7.5 to 7.5 in steps of 3.75, y from −4.5 to 4.5
            // in steps of 3; at radius 1.4, vertical neighbours stay 0.2 apart.
            o->position = {-7.5f + 3.75f * static_cast<float>(i % 5), -4.5f + 3.0f * static_cast<float>(i / 5), 0.0f};
            scene.objects.push_back(std::move(o));
        }
        scene.set_imagebuffer(&frame);
        scene.set_time(0.0, 1.0);
        scene.frame_count = 100;
        stop_on(scene.init(context));
    }
};

void BM_SceneFrame(benchmark::State& state) {
    bench_scene b;
    double t = 0.0;
    for (auto _ : state) {
        b.scene.render(b.context, t);
        // Steps 0.001 through the window and returns to 0 once t reaches 0.99, so the animation
        // repeats about every 990 frames.
        t = t < 0.99 ? t + 0.001 : 0.0;
        // Reads the centre pixel (160, 120) so the frame's writes cannot be discarded as unused.
        benchmark::DoNotOptimize(b.frame.pixels[320 * 120 + 160]);
    }
    int filed = 0;
    // Counted after the loop from the last frame: faces filed into the material lists, and pixels
    // not left at zero.
    for (const face_queue& list : b.context.material_lists) filed += list.size();
    int lit_pixels = 0;
    for (int i = 0; i < b.frame.count; ++i) lit_pixels += b.frame.pixels[i] != 0;
    state.counters["faces_drawn"] = filed;
    state.counters["pixels_covered"] = lit_pixels;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
