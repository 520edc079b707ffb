/*
 * Resolves a picture name against the folder of a scene path.
 */
#include "formats/scene_picture_path.h"

std::string scene_picture_path(std::string_view scene_path, std::string_view name) {
    if (name.starts_with('/')) return std::string(name);
    const std::size_t slash = scene_path.rfind('/');
    if (slash == std::string_view::npos) return std::string(name);
    // For "a/b.qxm" and "p.png" this gives "a/p.png".
    std::string path(scene_path.substr(0, slash + 1));
    path += name;
    return path;
}
