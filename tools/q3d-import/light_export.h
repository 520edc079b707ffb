#pragma once
#include <string>

#include "formats/q3d_writer.h"
#include "import_context.h"
#include "node_motion.h"

// The model's point lights, at most the scene's 30, as light chunks and blocks of the light script.
// A spot light becomes a point light; a directional light a point light of unbounded reach a thousand
// model radii away against its direction; each is named in a warning.
// The engine's light is full inside its near radius and falls as the square of the distance beyond
// its far radius; both radii are set to the distance at which the model's attenuation
// 1 / (constant + linear d + quadratic d²) reaches 1, and a colour brighter than 1 is brought to 1 by
// moving that distance out, so the light keeps its strength where it falls off. Flares are off unless
// a flare picture is given. A light whose node moves gets a position track sampled at every frame.
struct exported_lights {
    int count = 0;
    std::string script;  // the .QXL text
};

exported_lights write_lights(q3d_writer& w, import_context& context, const node_motion& motion);
