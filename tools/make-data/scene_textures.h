#pragma once
#include <string>

// The pictures the 3D scene's materials and flares use. Every side is a power of two and at most 256,
// so they load quickly and the rasterizer can wrap them with masks. The scripts name them as
// "Data/" + file: the path the engine opens, relative to the folder the show runs in.

inline constexpr const char* scene_texture_files[] = {
    "marelo_stripes.png",  // red and cream awning stripes over a gold scalloped hem (roofs, big top)
    "marelo_floor.png",    // plaza tiles
    "marelo_chrome.png",   // environment: night sky over a warm horizon with lamps
    "marelo_horse.png",    // harlequin diamonds for the carousel horses and gondolas
    "marelo_bulbs.png",    // a lamp-studded skirt band, drawn unlit
    "marelo_candy.png",    // balloon gores in bright colours
    "marelo_pearl.png",    // soap-bubble swirls for the glass bubbles
    "marelo_beam.png",     // a searchlight beam fading with height
    "marelo_flare.png",    // a star-shaped lamp flare, added to the picture
    "marelo_pennant.png",  // chevrons for the streamer on the big top, drawn unlit
};

void make_scene_textures(const std::string& folder);
