#pragma once

class scene_player;

// Runs a material script (.QXM): creates the scene's materials, in block order, with their settings
// and textures. Picture names are relative to the script's folder unless absolute. Replaces any
// materials and textures the scene had. Failures are fatal.
void load_material_script(const char* path, scene_player& scene);
