#pragma once
#include "display/texture.h"

// A new, empty texture for a picture a scene script loads outside the scene's material slots (alpha
// maps, light flares, dummy billboards). It lives as long as the program and never moves.
texture& new_script_texture();
