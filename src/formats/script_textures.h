#pragma once
#include <string_view>

#include "base/load_failure.h"
#include "display/decoded_picture.h"
#include "display/texture.h"
#include "formats/script_reader.h"

class scene_player;

// A new, empty texture for a picture a scene script loads outside the scene's material slots (alpha
// maps, light flares, dummy billboards, particle sprites). It lives as long as the scene and never moves.
texture& new_script_texture(scene_player& scene);

// Loads the picture a script names (relative to the script's folder, in any letter case) into target,
// packed, with the reader its extension names, or with the decoder given whatever the extension. A name
// that was cut fails as cut_token_failure(owner); a missing file fails with the script's own missing
// message and the picture's path; a file that is no readable picture fails with its reader's message,
// logged.
load_failure load_script_picture(texture& target, const char* script_path, const script_token& name,
                                 const char* owner, const char* missing, const picture_decoder* decoder = nullptr);

// The texture of the last dummy of the scene whose picture a script named so, if any: dummies and
// particle systems naming that picture share it.
texture* dummy_texture_named(scene_player& scene, std::string_view name);
