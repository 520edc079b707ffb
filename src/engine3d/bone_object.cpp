/*
 * Drawing a bone only brings its transform up to time t.
 */
#include "engine3d/bone_object.h"

void bone_object::draw(draw_context& /*context*/, float t, const scene_camera& /*camera*/, omni_light* /*lights*/) { update_transform(t); }
