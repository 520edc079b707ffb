#pragma once
#include <string>
#include <string_view>

#include "raytrace/ray_pictures.h"

class ray_scene;

// Runs a light script (cleaned text) on a loaded ray scene: each "light" block naming a light of the
// scene sets its flare scales, radii and flare picture (a JPG or PCX file). The tracer draws no flares;
// the settings are kept with the lights. Returns the first failure; path names the script in the
// messages that have no file of their own.
load_failure apply_ray_light_script(ray_scene& scene, std::string_view text, const char* path,
                                    const ray_picture_loader& load_picture);
