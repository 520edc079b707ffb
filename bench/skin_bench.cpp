// Skinned drawing: a tube of 10 000 vertices (100 rings of 100) bound to a chain of 50 bones, two
// weights a vertex, the chain bending over the frames, lit by two lights and rendered alone at 320x240
// by the scene player: deformation, normals, faces, projection, lighting, filing and the rasterizer.
// The same tube without its skin runs beside it, so the skin's share shows.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "display/imagebuffer.h"
#include "display/texture.h"
#include "engine3d/bone_object.h"
#include "engine3d/mesh_object.h"
#include "engine3d/scene_player.h"
#include "formats/q3d_loader.h"
#include "raster/rasterizer.h"

namespace {

constexpr int kRings = 100, kAround = 100, kBones = 50;
constexpr float kRingStep = 0.4f;

struct skin_frame {
    imagebuffer frame{320, 240};
    draw_context context;
    texture tex;
    std::vector<uint32_t> texels;
    scene_player scene;

    skin_frame() {
        set_frame(context, frame);
        tex.width = tex.height = 128;
        texels.resize(128 * 128);
        for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
        tex.pixels = texels.data();
        tex.count = 128 * 128;
        material& m = scene.materials.emplace_back();
        m.name = "skin";
        m.texture = &tex;
        m.flags = MATERIAL_TEXTURED;
        m.lightmixtype = MIX_BLEND50;
        scene.material_count = 1;
        append_builtin_materials(scene);
        for (int i = 0; i < 2; ++i) {
            omni_light& l = scene.lights.emplace_back();
            l.position = {i == 0 ? -30.0f : 30.0f, 20.0f, -40.0f};
            l.red = l.green = l.blue = 150.0f * 65536.0f;
            l.near_radius = 40.0f;
            l.far_radius = 200.0f;
        }
        scene_camera& c = scene.cameras.emplace_back();
        c.position = {0, 20, -70};
        c.target = {0, 20, 0};
        c.half_fov = 0.7f;
        c.fov_tangent = std::tan(0.7f);
        c.near_distance = 1.0f;
        scene.set_imagebuffer(&frame);
        scene.set_time(0.0, 1.0);
        scene.frame_count = 200;
    }
};

void build_tube(mesh_object& o, material* m) {
    o.vertices.reserve(kRings * kAround);
    for (int r = 0; r < kRings; ++r)
        for (int a = 0; a < kAround; ++a) {
            const float angle = 2.0f * 3.1415927f * static_cast<float>(a) / kAround;
            vertex3D v;
            v.position = {12.0f * std::cos(angle), kRingStep * static_cast<float>(r), 12.0f * std::sin(angle)};
            o.vertices.push_back(v);
            o.mapping.push_back({static_cast<float>(a) / kAround, static_cast<float>(r) / kRings});
        }
    auto at = [](int r, int a) { return r * kAround + (a % kAround); };
    for (int r = 0; r + 1 < kRings; ++r)
        for (int a = 0; a < kAround; ++a) {
            const int quad[4] = {at(r, a), at(r, a + 1), at(r + 1, a + 1), at(r + 1, a)};
            for (const auto& t : {std::array<int, 3>{quad[0], quad[2], quad[1]}, std::array<int, 3>{quad[0], quad[3], quad[2]}}) {
                face3D f;
                for (int k = 0; k < 3; ++k) {
                    f.vertices[k] = &o.vertices[t[k]];
                    f.mapping[k] = t[k];
                }
                f.mat = m;
                o.faces.push_back(f);
                o.smoothing_groups.push_back(1);
            }
        }
}

// A chain of bones up the tube, each turning a little further about z over the frames (absolute keys),
// placed where the chain bent that far would put it; every ring hangs on the two bones nearest it.
void add_skin(skin_frame& b, mesh_object& tube) {
    const float segment = kRingStep * kRings / kBones;
    for (int i = 0; i < kBones; ++i) {
        auto bone = std::make_unique<bone_object>();
        bone->name = "bone" + std::to_string(i);
        bone->rot_track.flags = 1;
        bone->rot_track.keys.resize(2);
        bone->rot_track.keys[0].rotation = {0.0f, 0.0f, 1.0f, 0.0f};
        bone->rot_track.keys[1].frame = 199;
        bone->rot_track.keys[1].rotation = {0.0f, 0.0f, 1.0f, 0.02f * static_cast<float>(i)};
        bone->rot_track.keys[1].angle = 0.02f * static_cast<float>(i);
        bone->rot_track.count = 2;
        bone->position = {0.0f, segment * static_cast<float>(i), 0.0f};
        tube.skin_bone_names.push_back(bone->name);
        b.scene.objects.push_back(std::move(bone));
    }
    for (int r = 0; r < kRings; ++r) {
        const float along = static_cast<float>(r) * kBones / kRings;
        const int first = std::min(static_cast<int>(along), kBones - 1);
        const int second = std::min(first + 1, kBones - 1);
        const float share = along - static_cast<float>(first);
        for (int a = 0; a < kAround; ++a)
            tube.skin_weights.push_back({{first, 1.0f - share}, {second, share}, {0, SKIN_END_WEIGHT}});
    }
}

void BM_SkinnedTubeFrame(benchmark::State& state) {
    skin_frame b;
    auto tube = std::make_unique<mesh_object>();
    build_tube(*tube, &b.scene.materials[0]);
    if (state.range(0)) add_skin(b, *tube);
    b.scene.objects.push_back(std::move(tube));
    if (const load_failure failure = b.scene.init(b.context); failure.failed()) {
        state.SkipWithError(failure.message.c_str());
        return;
    }
    double t = 0.0;
    for (auto _ : state) {
        b.scene.render(b.context, t);
        t = t < 0.99 ? t + 0.003 : 0.0;
        benchmark::DoNotOptimize(b.frame.pixels[320 * 120 + 160]);
    }
    state.counters["vertices"] = kRings * kAround;
    state.counters["bones"] = state.range(0) ? kBones : 0;
}
// 1: bound to its 50 bones; 0: the same tube still, without a skin.
BENCHMARK(BM_SkinnedTubeFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
