/*
 * Builds the picture loader that scripts use, and finds the extension of a file name.
 */
#include "raytrace/ray_pictures.h"

#include <cctype>
#include <utility>

#include "display/texture.h"
#include "formats/scene_picture_path.h"
#include "raster/rasterizer.h"

ray_picture_loader picture_files_beside(std::string script_path) {
    // The path is moved into the closure, so the loader outlives the caller's string.
    return [script_path = std::move(script_path)](texture& target, std::string_view file_name, const char* missing) {
        const load_failure failure = target.load(scene_picture_path(script_path, file_name).c_str(), 2, missing);
        // A file that loads is then checked for drawing, and the result of that check is returned.
        return failure.failed() ? failure : AddUpdate_Texture(&target);
    };
}

std::string picture_extension(std::string_view file_name) {
    const std::size_t dot = file_name.rfind('.');
    const std::size_t separator = file_name.find_last_of("/\\");
    // A dot before the last slash belongs to a folder, so "dir.x/file" has no extension.
    if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator)) return {};
    std::string extension(file_name.substr(dot + 1));
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return extension;
}
