#pragma once
#include <cstdint>
#include <string>

#include "formats/q3d_writer.h"

// The fair's things that move by deformation: a streamer on the big top that twists and flutters,
// two inflatable dancers that bend, swell and turn, and a shade sail of Bezier patches that billows.

// A material as the scene file knows it: its id in the texture faces and its name in the script.
struct scene_material {
    int32_t id;
    const char* name;
};

struct deform_materials {
    scene_material streamer;  // unlit: deformed meshes draw their unlit faces only
    scene_material dancer;    // unlit and mirrored
    scene_material sail;      // lit, both sides
    scene_material pole;
};

// Writes the objects, their modifiers and tracks; the animation runs from frame 0 to last_frame and
// ends where it starts.
void write_fair_deformers(q3d_writer& w, const deform_materials& m, int32_t last_frame);

// The patch script for the sail.
std::string sail_script();
