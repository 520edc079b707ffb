#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "base/load_failure.h"

class scene_player;

// Loads the scene of base_path: the material script base + ".QXM" when present, the built-in "FLAT"
// and "RGB" materials, the binary scene base + ".Q3D" (required), then the light script ".QXL", the
// dummy script ".QXD", the patch script ".QXO" and the particle script ".QXP", each when present.
// Returns every failure, each naming its file; a broken file does not keep the files after it from
// being read. A scene that failed is not to be started.
load_report load_scene(scene_player& scene, const char* base_path);

// One chunk as the walk meets it: where it starts, its type and name, and its payload size.
struct q3d_chunk_seen {
    std::size_t offset;
    int32_t type;
    std::string_view name;
    int32_t size;
};
using q3d_chunk_observer = std::function<void(const q3d_chunk_seen&)>;

// Applies the chunks of a scene file to the scene, in file order, until an end chunk with a stop word
// other than 0 or the end of the data. Returns an empty text when the whole file was applied, else the
// message of the first failure. The observer, when given, sees every chunk
// whose frame was read whole, before the chunk is applied.
std::string walk_chunks(scene_player& scene, std::span<const uint8_t> data, const q3d_chunk_observer& observer = {});

// Appends "FLAT" and "RGB" after the counted materials and prepares them for drawing.
void append_builtin_materials(scene_player& scene);
