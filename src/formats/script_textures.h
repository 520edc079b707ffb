#pragma once
#include <string_view>

#include "display/texture.h"

class scene_player;

// A new, empty texture for a picture a scene script loads outside the scene's material slots (alpha
// maps, light flares, dummy billboards, particle sprites). It lives as long as the program and never
// moves.
texture& new_script_texture();

// The texture of the last dummy of the scene whose picture a script named so, if any: dummies and
// particle systems naming that picture share it.
texture* dummy_texture_named(scene_player& scene, std::string_view name);
