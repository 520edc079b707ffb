#pragma once
#include <string>
#include <string_view>

#include "raytrace/ray_pictures.h"

class ray_scene;

// Runs a ray material script (text cleaned as allocQXM cleans it) on a scene: one ray material per
// "material" block, in block order, with the defaults of ray_material and the block's settings, and the
// texture slots its "texture" and "envmap" settings may take. Replaces the scene's materials and
// textures. Returns the first failure; path names the script in the messages that have no file of their
// own.
load_failure apply_ray_material_script(ray_scene& scene, std::string_view text, const char* path,
                                       const ray_picture_loader& load_picture);
