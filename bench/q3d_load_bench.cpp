// Loading time of a scene of 20 textured meshes with 10 000 faces in all, built by the Q3D writer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "engine3d/scene_player.h"
#include "formats/q3d_loader.h"
#include "formats/q3d_writer.h"

namespace {

// A grid of (n + 1)^2 vertices and 2 n^2 faces, mapped once over its extent.
void grid_mesh(q3d_writer& w, const std::string& name, int n, float x) {
    // Each mesh is placed at its own x offset; with the grid spanning 0..n units and offsets 20
    // apart, the 16-unit grids of the 20 meshes sit side by side without overlapping.
    w.mesh_object(name, "", "", {x, 0, 0}, {});
    std::vector<q3d_vec> vertices;
    std::vector<q3d_uv> uvs;
    // Vertices go row by row, so vertex (i, j) has index j * (n + 1) + i; its UV is (i / n, j /
    // n), e.g. (8, 4) on a 16 grid maps to (0.5, 0.25).
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            vertices.push_back({static_cast<float>(i), static_cast<float>(j), 0});
            uvs.push_back({static_cast<float>(i) / n, static_cast<float>(j) / n});
        }
    std::vector<q3d_face> faces;
    std::vector<q3d_texture_face> mapped;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // The four corners of cell (i, j), split along the a–d diagonal into two faces; for n
            // = 16 the first cell gives a = 0, b = 1, c = 17, d = 18.
            int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            faces.push_back({a, b, d, 1});
            faces.push_back({a, d, c, 1});
            // Texture faces reuse the geometry indices because there is exactly one UV per vertex,
            // stored in the same order.
            mapped.push_back({a, b, d, 1});
            mapped.push_back({a, d, c, 1});
        }
    w.mesh_vertices(name, vertices);
    w.mesh_faces(name, faces);
    w.texture_vertices(name, uvs);
    w.texture_faces(name, mapped);
    q3d_vector_key keys[3];
    // Keys at frames 0, 50 and 100 span the whole frame range the scene declares.
    for (int k = 0; k < 3; ++k) keys[k].frame = 50 * k;
    w.vector_track(Q3D_OBJECT_POSITION_TRACK, name, Q3D_KEYS_TCB, keys);
}

std::vector<uint8_t> twenty_meshes() {
    q3d_writer w;
    w.frame_range(0, 100);
    w.material_ids(std::vector<q3d_material_id>{{1, "wood"}});
    // A 16 grid has 289 vertices and 2 × 256 = 512 faces, so the twenty meshes give 10 240 faces.
    for (int i = 0; i < 20; ++i) grid_mesh(w, "mesh" + std::to_string(i), 16, 20.0f * i);  // 512 faces each
    w.camera("cam", {2.0f, 1000.0f, 1.0f, 0.0f, {0, -50, 0}, {0, 0, 0}});
    w.light("lamp", 1, 1, 1, {0, 0, 50});
    w.end(1);
    return w.bytes();
}

void BM_WalkTwentyMeshScene(benchmark::State& state) {
    // The file is built once, outside the timed loop, so only the chunk walk is measured.
    const std::vector<uint8_t> file = twenty_meshes();
    for (auto _ : state) {
        scene_player scene;
        // A fresh scene each iteration, with "wood" as its single known material, matching the one
        // material id the file declares.
        scene.materials.resize(3);
        scene.materials[0].name = "wood";
        scene.material_count = 1;
        benchmark::DoNotOptimize(walk_chunks(scene, file));
    }
    // Each iteration walks the whole file once, so the bytes processed are the iterations times
    // the file size.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_WalkTwentyMeshScene)->Unit(benchmark::kMillisecond);

// The whole load from disk: built-in materials, file read, walk.
void BM_LoadTwentyMeshSceneFile(benchmark::State& state) {
    const std::vector<uint8_t> file = twenty_meshes();
    // load_scene is given this base name, and the file is written under it with ".Q3D" appended.
    const std::string base = std::filesystem::temp_directory_path() / "q3d_load_bench";
    std::FILE* f = std::fopen((base + ".Q3D").c_str(), "wb");
    if (!f || std::fwrite(file.data(), 1, file.size(), f) != file.size()) {
        state.SkipWithError("cannot write the scene file");
        return;
    }
    std::fclose(f);
    for (auto _ : state) {
        scene_player scene;
        stop_on(load_scene(scene, base.c_str()));
        benchmark::DoNotOptimize(scene.objects.size());
    }
    std::remove((base + ".Q3D").c_str());
}
BENCHMARK(BM_LoadTwentyMeshSceneFile)->Unit(benchmark::kMillisecond);

}  // namespace
