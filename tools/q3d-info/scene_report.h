#pragma once
#include <cstdio>

class scene_player;

// Prints what the loader made of a scene file: objects by kind with their geometry and tracks,
// materials with the faces that use them, cameras, lights and the frame count.
void print_scene(std::FILE* out, const scene_player& scene);
