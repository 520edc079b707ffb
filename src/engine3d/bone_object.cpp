#include "engine3d/bone_object.h"

void bone_object::draw(float t, const scene_camera& /*camera*/, omni_light* /*lights*/) { update_transform(t); }
