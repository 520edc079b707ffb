// make-data: writes every file of the show's Data folder, the same bytes on every run.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "assets.h"

int main(int argc, char** argv) {
    // Exactly one argument; misuse returns 2, distinct from 1 for an uncreatable folder.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-data OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    // create_directories also succeeds when the folder exists, so reruns overwrite files in place.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "make-data: cannot create folder %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    make_bars(folder);
    make_light_map(folder);
    make_logos(folder);
    make_panels(folder);
    make_end_picture(folder);
    make_words(folder);
    make_music(folder);
    make_scene(folder);
    make_ray_scene(folder);
    make_show_file(folder);
    return 0;
}
