#pragma once
#include "engine3d/scene_object.h"

// A helper object, shown as an additive flare billboard when the dummy script gives it a texture.
// It owns the 4 vertices, 4 corners and 2 faces of that billboard from construction on.
class dummy_object final : public scene_object {
public:
    dummy_object();
    load_failure prepare() override;
    void draw(draw_context& context, float t, const scene_camera& camera, omni_light* lights) override;
    load_failure link(scene_player& scene) override;
};
