#pragma once
// Runs any bytes as a companion script of a small scene: lights "lamp" and "sun", dummies "d1" and
// "d2", a mesh "box", a particle system "sparks" under the wind "breeze" and the gravity "pull", a patch
// object "sail", and a folder holding the pictures "flare.pcx", "Stripes.png" and "spark.jpg". Every setting
// either applies or ends the run with the message the loader would stop on; nothing reads or writes
// outside the text, a token or the scene, and every picture a script names is really read.
#include <png.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/fatal_error.h"
#include "engine3d/scene_player.h"
#include "formats/q3d_deform_records.h"
#include "formats/q3d_loader.h"
#include "formats/q3d_particle_writer.h"
#include "formats/q3d_writer.h"
#include "formats/script_reader.h"

// Keeps the results alive so that no reading is optimised away.
inline volatile std::size_t g_sink;

// The script's path: the pictures lie beside it. Written once per process.
inline const std::string& fuzz_script_path() {
    static const std::string path = [] {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("carnival_script_fuzz_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::vector<uint8_t> pcx(128, 0);
        pcx[0] = 10, pcx[1] = 5, pcx[2] = 1, pcx[3] = 8, pcx[8] = 1, pcx[10] = 1, pcx[65] = 3, pcx[66] = 2;
        pcx.insert(pcx.end(), {0xC2, 0xFF, 0xC2, 0x80, 0xC2, 0x10, 0xC2, 0x20, 0xC2, 0x30, 0xC2, 0x40});
        std::FILE* f = std::fopen((folder / "flare.pcx").c_str(), "wb");
        std::fwrite(pcx.data(), 1, pcx.size(), f);
        std::fclose(f);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = 4;
        image.height = 2;
        image.format = PNG_FORMAT_RGB;
        const uint8_t stripes[24] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255,
                                     9, 9, 9, 90, 90, 90, 180, 180, 180, 0, 0, 0};
        png_image_write_to_file(&image, (folder / "Stripes.png").c_str(), 0, stripes, 0, nullptr);
        // A 1 x 1 baseline JPEG, grey.
        const uint8_t spark[] = {
            0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
            0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
            0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
            0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0xFF,
            0xC0, 0x00, 0x0B, 0x08, 0x00, 0x01, 0x00, 0x01, 0x01, 0x01, 0x11, 0x00, 0xFF, 0xC4, 0x00, 0x14, 0x00, 0x01,
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
            0xFF, 0xC4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x00, 0xFF,
            0xD9};
        std::FILE* j = std::fopen((folder / "spark.jpg").c_str(), "wb");
        std::fwrite(spark, 1, sizeof spark, j);
        std::fclose(j);
        return (folder / "scene.QXM").string();
    }();
    return path;
}

inline const std::vector<uint8_t>& fuzz_scene_file() {
    static const std::vector<uint8_t> bytes = [] {
        q3d_writer w;
        w.frame_range(0, 99);
        w.light("lamp", 1.0f, 0.5f, 0.25f, {0, 0, 10});
        w.light("sun", 1.0f, 1.0f, 1.0f, {0, 50, 10});
        w.dummy_object("d1", 0, "", {1, 2, 3}, {});
        w.dummy_object("d2", 0, "", {3, 2, 1}, {});
        w.mesh_object("box", "", "", {0, 0, 0}, {});
        q3d_particle_system sparks;
        sparks.max_particles = 8;
        sparks.life = 20;
        sparks.warps = {"breeze", "pull"};
        write_particle_chunk(w, "sparks", sparks);
        write_wind_chunk(w, "breeze", q3d_space_warp{});
        write_gravity_chunk(w, "pull", q3d_space_warp{});
        w.patch_object("sail", "", "", q3d_patch{});
        w.end(1);
        return w.bytes();
    }();
    return bytes;
}

template <class Run>
void fuzz_script(Run run, const uint8_t* data, std::size_t size) {
    scene_player scene;
    if (!walk_chunks(scene, fuzz_scene_file()).empty()) __builtin_trap();
    const std::string text = clean_script(std::string_view(reinterpret_cast<const char*>(data), size));
    const load_failure failure = run(text, fuzz_script_path().c_str(), scene);
    std::size_t seen = failure.message.size() + scene.script_textures.size() + scene.materials.size();
    for (const texture& t : scene.script_textures) seen += t.count > 0 ? t.pixels[t.count - 1] : 0;
    for (const texture& t : scene.textures) seen += t.count > 0 ? t.pixels[t.count - 1] : 0;
    g_sink = seen;
}
