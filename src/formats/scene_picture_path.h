#pragma once
#include <string>
#include <string_view>

// Where a picture named by a scene script is: a relative name is taken from the folder of the scene
// (the folder of scene_path, which may be the base path or any of the scene's files), so the scene
// loads the same from any working directory. An absolute name is kept as it is.
std::string scene_picture_path(std::string_view scene_path, std::string_view name);
