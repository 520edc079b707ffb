#pragma once
#include "base/fatal_error.h"
#include "display/texture.h"
#include "formats/script_reader.h"

class scene_player;

// A new, empty texture for a picture a scene script loads outside the scene's material slots (alpha
// maps, light flares, dummy billboards). It lives as long as the scene and never moves.
texture& new_script_texture(scene_player& scene);

// Loads the picture a script names (relative to the script's folder, in any letter case) into target,
// packed. A name that was cut fails as cut_token_failure(owner); a missing file fails with the script's
// own missing message; a file that is no readable picture fails with its reader's message, logged.
load_failure load_script_picture(texture& target, const char* script_path, const script_token& name,
                                 const char* owner, const char* missing);
