#pragma once
#include "engine3d/scene_object.h"

// A skeleton bone: invisible, without geometry; only its matrices matter (to skinned meshes).
class bone_object final : public scene_object {
public:
    bone_object() : scene_object(OBJECT_BONE) {}
    void draw(draw_context& context, float t, const scene_camera& camera, omni_light* lights) override;
};
