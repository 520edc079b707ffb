#pragma once
// Small ray scenes written with the RAY writer and walked into a ray_scene, with materials set by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/failure_text.h"
#include "display/imagebuffer.h"
#include "raytrace/ray_scene.h"
#include "raytrace/ray_scene_file.h"
#include "raytrace/ray_writer.h"

namespace ray_fixture {

// A file point for an engine point (the file is z-up: its y and z are the engine's z and y).
inline q3d_vec file_point(float x, float y, float z) { return {x, z, y}; }

inline ray_material plain_material(const char* name, vector3D diffuse, float kd, vector3D specular, float ks,
                                   float glossiness) {
    ray_material m;
    m.name = name;
    m.diffuse = diffuse;
    m.diffuse_kd = kd;
    m.specular = specular;
    m.specular_ks = ks;
    m.glossiness = glossiness;
    return m;
}

// A scene traced into a width x height target, window [0, 1].
class traced_scene {
public:
    traced_scene(int32_t width, int32_t height) : target(width, height) {}

    // Walks the file into the scene (its materials set first), prepares it and renders window time t.
    void load(ray_writer& w, const std::vector<ray_material>& materials) {
        scene.materials = materials;
        ASSERT_EQ(walk_ray_chunks(scene, w.bytes()), "");
        scene.set_imagebuffer(&target);
        scene.set_time(0.0, 1.0);
        EXPECT_EQ(failure_text(scene.init()), "");
    }

    uint32_t pixel(int32_t x, int32_t y) const { return target.pixels[target.row_offsets[y] + x]; }

    ray_scene scene;
    imagebuffer target;
};

}  // namespace ray_fixture
