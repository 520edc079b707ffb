// q3d-info: what a Q3D scene file holds, as the engine's own loader reads it.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/fatal_error.h"
#include "base/data_file.h"
#include "base/whole_file.h"
#include "chunk_names.h"
#include "engine3d/scene_player.h"
#include "formats/dummy_script.h"
#include "formats/light_script.h"
#include "formats/material_script.h"
#include "formats/particle_script.h"
#include "formats/patch_script.h"
#include "formats/q3d_loader.h"
#include "scene_report.h"

namespace {

// Printed on --help or -h only; argument errors point to it.
const char* const usage =
    "Usage: q3d-info [--chunks] FILE.Q3D\n"
    "Prints what a Q3D scene file holds, read with the engine's own loader: chunk counts by type, objects\n"
    "by kind with their vertices, faces and track keys, materials (from the material script beside the\n"
    "file, when there is one) with the faces that use them, cameras, lights (with the light script's\n"
    "radii) and the frame count. A file the loader refuses is reported with the failure and its byte\n"
    "offset, and the status is 1.\n"
    "\n"
    "  --chunks   list every chunk: byte offset, type, what it holds, name, payload size\n"
    "  --help     this text\n";

}  // namespace

// Exit status: 0 for help or a clean load, 2 for bad arguments, and 1 when the file cannot be read
// or the loader refuses it.
int main(int argc, char** argv) {
    bool list = false;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--chunks") == 0) {
            list = true;
        } else if (argv[i][0] == '-' || !path.empty()) {
            std::fprintf(stderr, "q3d-info: unexpected '%s' (see --help)\n", argv[i]);
            return 2;
        } else {
            path = argv[i];
        }
    }
    if (path.empty()) {
        std::fprintf(stderr, "q3d-info: no file given (see --help)\n");
        return 2;
    }

    std::vector<uint8_t> data;
    if (load_whole_file(path.c_str(), data) != file_read::ok) {
        std::fprintf(stderr, "q3d-info: cannot read %s\n", path.c_str());
        return 1;
    }

    // The scripts beside the file, run in load_scene's order: the materials first, so that texture faces
    // find theirs, the others after the chunks, since they name lights and objects.
    const bool scene_file = path.size() > 4 && path.compare(path.size() - 4, 4, ".Q3D") == 0;
    // Scripts are looked for only when the path ends in ".Q3D" exactly, which is case sensitive;
    // the extension is swapped, find_data_file resolves the name, and anything that is not a
    // regular file counts as no script.
    const auto beside = [&](const char* extension) {
        if (!scene_file) return std::string();
        const std::string script = find_data_file((path.substr(0, path.size() - 4) + extension).c_str());
        return std::filesystem::is_regular_file(script) ? script : std::string();
    };
    scene_player scene;
    const std::string materials = beside(".QXM");
    const bool has_script = !materials.empty();
    if (has_script) stop_on(load_material_script(materials.c_str(), scene));
    // The built-in materials are appended whether or not a script was found, after the script's
    // own materials.
    append_builtin_materials(scene);

    // std::map keeps the counts sorted by type number for the printout.
    std::map<int32_t, int> counts;
    std::size_t chunks = 0;
    if (list) std::printf("%10s %5s  %-28s %-29s %10s\n", "offset", "type", "holds", "name", "size");
    // walk_chunks loads the chunks into scene and calls back for each chunk it reads; it returns
    // an empty string when the whole file loaded, otherwise the failure.
    const std::string failure = walk_chunks(scene, data, [&](const q3d_chunk_seen& c) {
        ++chunks;
        ++counts[c.type];
        if (list)
            std::printf("%10zu %5d  %-28s %-29.*s %10d\n", c.offset, c.type, chunk_type_name(c.type),
                        static_cast<int>(c.name.size()), c.name.data(), c.size);
    });
    if (list) std::printf("\n");
    // After a failed walk, the remaining scripts are not run at all.
    if (failure.empty()) {
        using script_loader = load_failure (*)(const char*, scene_player&);
        const std::pair<const char*, script_loader> scripts[] = {{".QXL", load_light_script},
                                                                  {".QXD", load_dummy_script},
                                                                  {".QXO", load_patch_script},
                                                                  {".QXP", load_particle_script}};
        for (const auto& [extension, load] : scripts)
            if (const std::string script = beside(extension); !script.empty()) stop_on(load(script.c_str(), scene));
    }

    // The report is printed even after a failure, so the chunks read up to that point are still
    // shown.
    std::printf("%s: %zu bytes, %zu chunks%s\n", path.c_str(), data.size(), chunks,
                has_script ? "" : " (no material script beside it)");
    std::printf("\nchunks by type:\n");
    for (const auto& [type, count] : counts) std::printf("  %5d  %-28s %6d\n", type, chunk_type_name(type), count);
    std::printf("\n");
    print_scene(stdout, scene);
    // The failure is printed last and sets the status to 1.
    if (!failure.empty()) {
        std::printf("\nerror: %s\n", failure.c_str());
        return 1;
    }
    return 0;
}
