#pragma once
#include "engine3d/scene_object.h"

// A triangle mesh: prepared and drawn by the base's mesh behaviour.
class mesh_object final : public scene_object {
public:
    mesh_object() : scene_object(OBJECT_MESH) {}
    load_failure link(scene_player& scene) override;
};
