#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "base/load_failure.h"

struct texture;

// Loads the picture a ray scene script names (a file name as the script writes it) into a texture.
// A file that cannot be opened fails with missing followed by its path; a file that is no picture the
// reader takes, or that cannot be drawn, fails with the reader's or the check's message, logged.
using ray_picture_loader =
    std::function<load_failure(texture& target, std::string_view file_name, const char* missing)>;

// The loader of load_ray_scene: names relative to the folder of script_path, read by their extension and
// checked for drawing (AddUpdate_Texture).
ray_picture_loader picture_files_beside(std::string script_path);

// The reader a picture name asks for: its extension after the last dot of the file name, upper-cased
// ("JPG", "PCX", ...; empty without one).
std::string picture_extension(std::string_view file_name);
