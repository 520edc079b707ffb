#pragma once
#include <cstddef>
#include <string>

// Base path + extension + NUL. The program finds its Data folder from its own absolute location, so the
// limit is the system's path length rather than a short fixed buffer.
constexpr std::size_t SCENE_PATH_CAPACITY = 4096;

// The path of one file of a scene: the base path with the extension appended. A path that does not fit
// the loaders' buffer is no path: empty.
std::string scene_file_path(const char* base, const char* extension);
