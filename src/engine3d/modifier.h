#pragma once
#include "engine3d/matrix3D.h"
#include "engine3d/vector_track.h"
#include "engine3d/vector3D.h"

// Base of the object-space deformers a mesh can stack. The base does nothing in all three
// operations; its deform leaves the output untouched.
class modifier {
public:
    virtual ~modifier() = default;
    virtual void prepare() {}
    virtual void begin_frame(float /*t*/) {}
    virtual void deform(const vector3D& /*p*/, vector3D& /*out*/) {}

    vector3D centre{};
    vector_track* centre_track = nullptr;  // null when the file gave none
    matrix3D to_modifier{};
    matrix3D from_modifier{};
    vector3D box_min{};  // owner's bounding box, copied in by the owner's preparation
    vector3D box_max{};
};
