#pragma once

class scene_player;

// Gives a scene without cameras one that sees all of it: from the front (the model's +z, the engine's
// -z), a little to the right and above, at a distance where the bounding sphere of its meshes and
// patches at frame 0 fills the picture's height. Needs the scene initialised; does nothing when the
// scene has a camera.
void add_framing_camera(scene_player& scene);
