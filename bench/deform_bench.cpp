// Deformed drawing: a 5 000-vertex mesh under a stack of three modifiers (Twist, Bend, Taper), and a
// 16-patch object tessellated at 5 x 5 steps, each rendered alone at 320x240 by the scene player.
// The frame includes the modifiers' per-frame set-up, the deformation, the normals, projection,
// filing and the rasterizer; the *_Object variants time the object's draw call alone.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "base/fatal_error.h"
#include "display/imagebuffer.h"
#include "display/texture.h"
#include "engine3d/frame_state.h"
#include "engine3d/mesh_object.h"
#include "engine3d/modifier_kinds.h"
#include "engine3d/patch_object.h"
#include "engine3d/scene_player.h"
#include "formats/q3d_loader.h"
#include "raster/rasterizer.h"

namespace {

// Radians per degree, so 120.0f * DEG below is about 2.094 radians.
constexpr float DEG = 0.017453292f;

// Owns everything one benchmark renders: the 320x240 target, the draw context bound to it, a
// 128x128 texture with its texels, and the scene player with one material, two lights and a
// camera. The builders below add objects before scene.init.
struct bench_frame {
    imagebuffer frame{320, 240};
    draw_context context;
    texture tex;
    std::vector<uint32_t> texels;
    scene_player scene;

    // One material: textured, and mirrored or lit as asked.
    explicit bench_frame(int32_t flags) {
        set_frame(context, frame);
        tex.width = tex.height = 128;
        texels.resize(128 * 128);
        // Each texel is its index times a multiplicative constant, masked to 24 bits, so the
        // texture has no flat areas.
        for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
        // tex.pixels points into texels, so texels must not be resized after this.
        tex.pixels = texels.data();
        tex.count = 128 * 128;
        material& m = scene.materials.emplace_back();
        m.name = "skin";
        m.texture = &tex;
        m.flags = MATERIAL_TEXTURED | flags;
        // A mirrored material uses the same texture as its environment map.
        if (flags & MATERIAL_ENVMAPPED) m.envmap = &tex;
        // The lit flag chooses the blend-50 light mix; without it, no light mix is set.
        m.lightmixtype = (flags & MATERIAL_LIT) ? MIX_BLEND50 : MIX_LIGHT_NONE;
        m.doubleface = 1;
        scene.material_count = 1;
        append_builtin_materials(scene);
        for (int i = 0; i < 2; ++i) {
            omni_light& l = scene.lights.emplace_back();
            // The two lights sit at x = -30 and x = 30, both 20 up and 40 units in front of the
            // origin (z = -40), on the camera's side.
            l.position = {i == 0 ? -30.0f : 30.0f, 20.0f, -40.0f};
            l.red = l.green = l.blue = 150.0f * 65536.0f;
            l.near_radius = 40.0f;
            l.far_radius = 200.0f;
        }
        scene_camera& c = scene.cameras.emplace_back();
        // The camera looks along +z at height 20, about the middle of the tube, which rises from 0
        // to 39.6.
        c.position = {0, 20, -70};
        c.target = {0, 20, 0};
        c.half_fov = 0.7f;
        // fov_tangent is tan(0.7), about 0.842, the tangent of half_fov.
        c.fov_tangent = std::tan(0.7f);
        c.near_distance = 1.0f;
        scene.set_imagebuffer(&frame);
        // render is given times from 0 to about 0.99, and draw is given frame numbers up to 198;
        // the tracks' last keys sit at frame 199 of these 200 frames.
        scene.set_time(0.0, 1.0);
        scene.frame_count = 200;
    }
};

// A tube 40 high of 100 rings of 50 vertices: 5 000 vertices, 9 800 triangles.
void build_tube(mesh_object& o, material* m) {
    // 100 rings 0.4 apart give heights from 0 to 39.6, with 50 vertices around a radius of 12.
    constexpr int RINGS = 100, AROUND = 50;
    o.vertices.reserve(RINGS * AROUND);
    for (int r = 0; r < RINGS; ++r)
        for (int a = 0; a < AROUND; ++a) {
            const float angle = 2.0f * 3.1415927f * static_cast<float>(a) / AROUND;
            vertex3D v;
            v.position = {12.0f * std::cos(angle), 0.4f * static_cast<float>(r), 12.0f * std::sin(angle)};
            o.vertices.push_back(v);
            // One mapping entry is pushed per vertex in the same order, so a face can use the
            // vertex index as its mapping index.
            o.mapping.push_back({static_cast<float>(a) / AROUND, static_cast<float>(r) / RINGS});
        }
    // The modulo closes the ring: at(r, 50) is r * 50, the ring's first vertex, so the last quad
    // of each ring joins back to its start.
    auto at = [](int r, int a) { return r * AROUND + (a % AROUND); };
    for (int r = 0; r + 1 < RINGS; ++r)
        for (int a = 0; a < AROUND; ++a) {
            // Each quad spans rings r and r+1 between columns a and a+1, listed in order round its
            // edge, and is split along the diagonal quad[0]-quad[2] into two triangles.
            const int quad[4] = {at(r, a), at(r, a + 1), at(r + 1, a + 1), at(r + 1, a)};
            for (const auto& t : {std::array<int, 3>{quad[0], quad[2], quad[1]}, std::array<int, 3>{quad[0], quad[3], quad[2]}}) {
                face3D f;
                for (int k = 0; k < 3; ++k) {
                    // Faces hold pointers into o.vertices, taken after every vertex is pushed;
                    // adding vertices later could reallocate the vector and invalidate them.
                    f.vertices[k] = &o.vertices[t[k]];
                    f.mapping[k] = t[k];
                }
                f.mat = m;
                o.faces.push_back(f);
                // There is one smoothing-group entry per face, and all are in group 1.
                o.smoothing_groups.push_back(1);
            }
        }
}

// Builds the tube and hands it to scene.objects. The returned reference stays valid as long as the
// scene keeps the heap object.
mesh_object& deformed_tube(bench_frame& b) {
    auto o = std::make_unique<mesh_object>();
    build_tube(*o, &b.scene.materials[0]);
    auto* twist = new Twist;
    twist->angle = 120.0f * DEG;
    auto* bend = new Bend;
    bend->angle = 70.0f * DEG;
    auto* taper = new Taper;
    taper->amount = 0.5f;
    taper->curve = 0.5f;
    // File order: the bend is applied last.
    for (modifier* m : std::initializer_list<modifier*>{bend, taper, twist}) o->modifiers[o->modifier_count++] = m;
    // Animated: the twist's angle runs from 0 to 240 degrees over the frames.
    twist->angle_track.keys.resize(2);
    twist->angle_track.keys[1].frame = 199;
    twist->angle_track.keys[1].value = 240.0f;
    twist->angle_track.count = 2;
    // The reference is taken before the move, since o is empty afterwards.
    mesh_object& ref = *o;
    b.scene.objects.push_back(std::move(o));
    return ref;
}

// A 4 x 4 grid of patches over a 13 x 13 control grid, 60 units square, its inside billowing.
patch_object& billowing_patches(bench_frame& b) {
    // 13 = 4 patches x 3 + 1: each patch spans four control rows and columns, and neighbouring
    // patches share their border row or column.
    constexpr int N = 13;
    auto p = std::make_unique<patch_object>();
    int32_t index[N][N];
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) {
            // Grid points where both row and column are multiples of 3 are patch vertices (5 x 5 =
            // 25), and the other 144 are handles. index holds each point's position within its own
            // list.
            const bool vertex = r % 3 == 0 && c % 3 == 0;
            std::vector<vector3D>& list = vertex ? p->patch_vertices : p->handles;
            index[r][c] = static_cast<int32_t>(list.size());
            // x runs from 30 to -30 and y from 0 to 60 in steps of 5, with z a product of sines up
            // to 8 units deep.
            list.push_back({30.0f - 5.0f * c, 5.0f * r, 8.0f * std::sin(0.5f * r) * std::sin(0.5f * c)});
        }
    p->vertex_tracks.resize(p->patch_vertices.size());
    p->handle_tracks.resize(p->handles.size());
    // Every handle track first gets two keys but count 0; only the interior loop below raises
    // count to 2.
    for (vector_track& t : p->handle_tracks) {
        t.keys.resize(2);
        t.keys[1].frame = 199;
        t.keys[1].value = {0, 0, 0};
        t.count = 0;
    }
    for (int pr = 0; pr < 4; ++pr)
        for (int pc = 0; pc < 4; ++pc) {
            // Patch (pr, pc) starts at grid row 3*pr and column 3*pc; for example, patch (1, 2)
            // has its corners at grid (3,6), (6,6), (6,9) and (3,9).
            const int r0 = 3 * pr, c0 = 3 * pc;
            patch_record rec;
            const int corner[4][2] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};
            // The offsets go round the patch. Corners are 0 or 3 in both coordinates, edge points
            // have one coordinate 0 or 3 and the other 1 or 2, and inner points are 1 or 2 in
            // both. So corners index patch_vertices, while edges and interior index handles.
            const int edge[8][2] = {{1, 0}, {2, 0}, {3, 1}, {3, 2}, {2, 3}, {1, 3}, {0, 2}, {0, 1}};
            const int inner[4][2] = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};
            for (int k = 0; k < 4; ++k) rec.corners[k] = index[r0 + corner[k][0]][c0 + corner[k][1]];
            for (int k = 0; k < 8; ++k) rec.edges[k] = index[r0 + edge[k][0]][c0 + edge[k][1]];
            for (int k = 0; k < 4; ++k) rec.interior[k] = index[r0 + inner[k][0]][c0 + inner[k][1]];
            p->patches.push_back(rec);
        }
    // Every interior handle moves with a track of two keys.
    for (int r = 1; r + 1 < N; ++r)
        for (int c = 1; c + 1 < N; ++c) {
            // Of the 121 points with row and column in 1..11, the 9 whose row and column are
            // multiples of 3 are patch vertices. That leaves 112 moving handles, while the 32
            // border handles keep count 0.
            if (r % 3 == 0 && c % 3 == 0) continue;
            vector_track& t = p->handle_tracks[static_cast<size_t>(index[r][c])];
            t.keys[0].value = p->handles[static_cast<size_t>(index[r][c])];
            // Key 1 moves the handle 10 units down z from its starting position, reached at frame
            // 199.
            t.keys[1].value = {t.keys[0].value.x, t.keys[0].value.y, t.keys[0].value.z - 10.0f};
            t.count = 2;
        }
    // This is a pointer into scene.materials, which must not grow after this.
    p->default_material = &b.scene.materials[0];
    patch_object& ref = *p;
    b.scene.objects.push_back(std::move(p));
    return ref;
}

void report(benchmark::State& state, bench_frame& b) {
    // Counts the faces filed by the last render or draw: the deferred list plus every material
    // list.
    int filed = b.context.deferred_list.size();
    for (const face_queue& list : b.context.material_lists) filed += list.size();
    state.counters["faces_filed"] = filed;
}

void BM_DeformedMeshFrame(benchmark::State& state) {
    bench_frame b(static_cast<int32_t>(state.range(0)));
    deformed_tube(b);
    // The scene is initialised only after the object has been added.
    stop_on(b.scene.init(b.context));
    double t = 0.0;
    for (auto _ : state) {
        b.scene.render(b.context, t);
        // t steps by 0.003 from 0 past 0.99 and then restarts at 0, about 331 frames per sweep.
        t = t < 0.99 ? t + 0.003 : 0.0;
        // Reads one mid-frame pixel (x 160, y 120) so the render is not optimised away.
        benchmark::DoNotOptimize(b.frame.pixels[320 * 120 + 160]);
    }
    report(state, b);
}
// 0: plain textured faces; 8: mirrored faces, whose normals are rebuilt every frame.
BENCHMARK(BM_DeformedMeshFrame)->Arg(0)->Arg(MATERIAL_ENVMAPPED)->Unit(benchmark::kMicrosecond);

void BM_DeformedMeshObject(benchmark::State& state) {
    bench_frame b(static_cast<int32_t>(state.range(0)));
    mesh_object& o = deformed_tube(b);
    stop_on(b.scene.init(b.context));
    // One full render runs before timing; the loop then uses the scene's camera pointer and calls
    // the object's draw alone.
    b.scene.render(b.context, 0.0);
    scene_camera& cam = *b.scene.camera;
    float t = 0.0f;
    for (auto _ : state) {
        // The lists are emptied each iteration so they do not grow across draws.
        for (face_queue& list : b.context.material_lists) list.reset();
        // The frame stamp advances by 4 each iteration, so every draw carries a new stamp.
        b.context.frame_stamp += 4;
        o.draw(b.context, t, cam, b.scene.lights.data());
        // Frame numbers run from 0 to 198 in half-frame steps, then back to 0.
        t = t < 198.0f ? t + 0.5f : 0.0f;
    }
    report(state, b);
}
BENCHMARK(BM_DeformedMeshObject)->Arg(0)->Arg(MATERIAL_ENVMAPPED)->Unit(benchmark::kMicrosecond);

void BM_PatchFrame(benchmark::State& state) {
    bench_frame b(static_cast<int32_t>(state.range(0)));
    billowing_patches(b);
    stop_on(b.scene.init(b.context));
    double t = 0.0;
    for (auto _ : state) {
        b.scene.render(b.context, t);
        t = t < 0.99 ? t + 0.003 : 0.0;
        benchmark::DoNotOptimize(b.frame.pixels[320 * 120 + 160]);
    }
    report(state, b);
}
// 0: textured only (no normals); 2: lit, with normals and two lights.
BENCHMARK(BM_PatchFrame)->Arg(0)->Arg(MATERIAL_LIT)->Unit(benchmark::kMicrosecond);

void BM_PatchObject(benchmark::State& state) {
    bench_frame b(static_cast<int32_t>(state.range(0)));
    patch_object& p = billowing_patches(b);
    stop_on(b.scene.init(b.context));
    b.scene.render(b.context, 0.0);
    scene_camera& cam = *b.scene.camera;
    float t = 0.0f;
    for (auto _ : state) {
        for (face_queue& list : b.context.material_lists) list.reset();
        // The deferred list is emptied too, alongside the material lists.
        b.context.deferred_list.reset();
        b.context.frame_stamp += 4;
        p.draw(b.context, t, cam, b.scene.lights.data());
        t = t < 198.0f ? t + 0.5f : 0.0f;
    }
    report(state, b);
}
BENCHMARK(BM_PatchObject)->Arg(0)->Arg(MATERIAL_LIT)->Unit(benchmark::kMicrosecond);

}  // namespace
