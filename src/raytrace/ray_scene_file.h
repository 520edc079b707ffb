#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "base/load_failure.h"

class ray_scene;

// Loads the ray-traced scene of base_path: the material script base + ".QXM" when present, the binary
// scene base + ".RAY" (required), then the light script base + ".QXL" when present. Picture names in
// the scripts are relative to the scene's folder. Returns every failure, each naming its file; a scene
// that failed is not to be started.
load_report load_ray_scene(ray_scene& scene, const char* base_path);

// Applies the chunks of a RAY file to the scene in file order, until an end chunk with a stop word
// other than 0 or the end of the data; shape chunks find their materials among the scene's materials.
// Returns an empty text when the whole file was applied, else the message of the first failure.
std::string walk_ray_chunks(ray_scene& scene, std::span<const uint8_t> data);
