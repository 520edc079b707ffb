#pragma once
// In-memory scenes for the engine tests: a 320x240 target, cameras, materials and meshes built
// directly into the scene player's tables, and a triangle routine that records what it is handed.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "support/failure_text.h"
#include "display/imagebuffer.h"
#include "engine3d/bone_object.h"
#include "engine3d/dummy_object.h"
#include "engine3d/mesh_object.h"
#include "engine3d/scene_player.h"
#include "formats/q3d_loader.h"
#include "raster/rasterizer.h"

namespace scene_test {

struct drawn_triangle {
    const corner3D* first;  // the routine's first corner pointer, to tell faces apart
    corner3D a, b, c;
};

inline std::vector<drawn_triangle>& drawn() {
    static std::vector<drawn_triangle> list;
    return list;
}

inline void record(const raster_state&, const corner3D* a, const corner3D* b, const corner3D* c) {
    drawn().push_back({a, *a, *b, *c});
}

inline vector_key position_key(int32_t frame, vector3D value) {
    vector_key k;
    k.frame = frame;
    k.value = value;
    return k;
}

inline void set_keys(vector_track& track, std::vector<vector_key> keys) {
    track.keys = std::move(keys);
    track.count = static_cast<int32_t>(track.keys.size());
}

// A mesh triangle: vertex indices, material index (-1: none) and smoothing mask.
struct tri {
    int a, b, c;
    int mat = -1;
    uint32_t mask = 0;
};

inline void build_mesh(scene_object& o, const std::vector<vector3D>& points, const std::vector<tri>& tris,
                       std::vector<material>& materials) {
    o.vertices.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) o.vertices[i].position = points[i];
    o.faces.resize(tris.size());
    o.smoothing_groups.resize(tris.size());
    for (size_t i = 0; i < tris.size(); ++i) {
        face3D& f = o.faces[i];
        f.vertices[0] = &o.vertices[tris[i].a];
        f.vertices[1] = &o.vertices[tris[i].b];
        f.vertices[2] = &o.vertices[tris[i].c];
        f.mat = tris[i].mat >= 0 ? &materials[tris[i].mat] : nullptr;
        o.smoothing_groups[i] = tris[i].mask;
    }
}

// A triangle facing a camera that looks along +z, centred near (x, y) at depth z, of the given size.
inline void facing_triangle(std::vector<vector3D>& points, std::vector<tri>& tris, float x, float y, float z,
                            float size, int mat) {
    const int base = static_cast<int>(points.size());
    points.push_back({x, y + size, z});
    points.push_back({x, y, z});
    points.push_back({x + size, y, z});
    tris.push_back({base, base + 1, base + 2, mat, 0});
}

struct scene_fixture {
    imagebuffer frame{320, 240};
    depthbuffer depth{320, 240};
    draw_context context;
    scene_player scene;

    scene_fixture() {
        set_target(context.raster, frame, depth);
        scene.set_imagebuffer(&frame);
        scene.set_time(0.0, 1.0);
        scene.frame_count = 101;
        drawn().clear();
    }

    // A camera looking along +z from (0, 0, -10) at the origin: x to the right, y up, 90 degrees wide.
    scene_camera& add_camera(const std::string& name, vector3D position = {0, 0, -10}, vector3D target = {0, 0, 0}) {
        scene_camera& c = scene.cameras.emplace_back();
        c.name = name;
        c.position = position;
        c.target = target;
        c.half_fov = 0.7853982f;
        c.fov_tangent = std::tan(c.half_fov);
        c.near_distance = 1.0f;
        c.far_distance = 1000.0f;
        return c;
    }

    // Script materials come first; call before add_builtins.
    int add_material(const std::string& name, int32_t flags, int32_t transparency = MIX_NONE) {
        material& m = scene.materials.emplace_back();
        m.name = name;
        m.flags = flags;
        m.trasparency_type = transparency;
        m.lightmixtype = MIX_LIGHT_NONE;  // unlit unless a test asks for light
        scene.material_count = static_cast<int32_t>(scene.materials.size());
        return scene.material_count - 1;
    }

    void add_builtins() { append_builtin_materials(scene); }

    template <class Kind>
    Kind& add_object(const std::string& name) {
        auto o = std::make_unique<Kind>();
        o->name = name;
        Kind& ref = *o;
        scene.objects.push_back(std::move(o));
        return ref;
    }

    // init, then route every material's triangles to the recorder.
    void init_recording() {
        EXPECT_EQ(failure_text(scene.init(context)), "");
        for (material& m : scene.materials) m.triangle = record;
        for (auto& o : scene.objects) o->flare_material.triangle = record;
        for (omni_light& l : scene.lights) l.flare_material.triangle = record;
    }
};

}  // namespace scene_test
