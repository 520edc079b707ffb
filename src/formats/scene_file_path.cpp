/*
 * Joins base and extension, returning empty when the result plus its NUL exceeds
 * SCENE_PATH_CAPACITY.
 */
#include "formats/scene_file_path.h"

std::string scene_file_path(const char* base, const char* extension) {
    std::string path = std::string(base) + extension;
    return path.size() + 1 > SCENE_PATH_CAPACITY ? std::string() : path;
}
