#pragma once

class scene_player;
struct omni_light;

// Gives a scene without cameras one that sees all of it: from the front (the model's +z, the engine's
// -z), a little to the right and above, at a distance where the bounding sphere of its meshes and
// patches at frame 0 fills the picture's height. Needs the scene initialised; does nothing when the
// scene has a camera.
void add_framing_camera(scene_player& scene);

// Gives a scene without lights one white light (no flare) to go with the camera in use, so that a model
// that brings no light is drawn shaded rather than as a flat silhouette. Must come before the scene's
// init, which lights the materials only when the scene has a light; returns that light, or null when
// the scene has lights of its own.
omni_light* add_head_light(scene_player& scene);

// Puts the light where the camera in use at the scene fraction f stands: it lights what is seen.
void follow_camera(omni_light& light, scene_player& scene, double f);
