#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class scene_player;

// Loads the scene of base_path: the material script base + ".QXM" when present, the built-in "FLAT"
// and "RGB" materials, the binary scene base + ".Q3D" (required), then the light script ".QXL", the
// dummy script ".QXD", the patch script ".QXO" and the particle script ".QXP", each when present.
// Every failure is fatal.
void load_scene(scene_player& scene, const char* base_path);

// Applies the chunks of a scene file to the scene, in file order, until an end chunk with a stop word
// other than 0 or the end of the data. Returns an empty text when the whole file was applied, else the
// message of the first failure (load_scene makes it fatal).
std::string walk_chunks(scene_player& scene, std::span<const uint8_t> data);

// Appends "FLAT" and "RGB" after the counted materials and prepares them for drawing.
void append_builtin_materials(scene_player& scene);
