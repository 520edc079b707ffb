// q3d-import: a model file, read through Assimp, written as a Q3D scene with its scripts and textures.
#include <cstdio>
#include <ctime>
#include <new>

#include "import_limits.h"
#include "import_options.h"
#include "scene_import.h"

// Exit status 2 means a bad command line, 1 means the model could not be imported, and 0 means
// success.
int main(int argc, char** argv) {
    import_options options;
    std::string error;
    if (!parse_import_options(argc, argv, options, error)) {
        std::fprintf(stderr, "q3d-import: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(import_usage, stdout);
        return 0;
    }
    // Armed only after parsing, so --help and bad command lines never start the alarm or lower the
    // memory limit.
    limit_import(options.model, options.time_limit, options.memory_limit);
    import_summary summary;
    const std::clock_t start = std::clock();
    bool imported = false;
    try {
        imported = import_model(options, summary, error);
    } catch (const std::bad_alloc&) {
        error = options.model + ": the model needs more than the " + std::to_string(options.memory_limit) +
                " MB of memory the import may take (--memory-limit)";
    }
    if (!imported) {
        std::fprintf(stderr, "q3d-import: %s\n", error.c_str());
        return 1;
    }
    // Warnings are printed only on success; a failed import prints just its error.
    for (const std::string& warning : summary.warnings) std::fprintf(stderr, "q3d-import: warning: %s\n", warning.c_str());
    std::printf("%s: %lld objects, %lld meshes, %lld vertices, %lld faces, %d materials, %d textures, %d cameras, "
                "%d lights, frames 0 to %d at %d per second\n",
                options.base.c_str(), static_cast<long long>(summary.objects), static_cast<long long>(summary.meshes),
                static_cast<long long>(summary.vertices), static_cast<long long>(summary.faces), summary.materials,
                summary.textures, summary.cameras, summary.lights, summary.last_frame, options.fps);
    for (const std::string& file : summary.files) std::printf("wrote %s\n", file.c_str());
    // std::clock measures processor time, not the wall-clock time that --time-limit bounds.
    std::printf("processor time: %.3f s\n", static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
    return 0;
}
