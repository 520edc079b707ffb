#pragma once
#include "engine3d/matrix3D.h"
#include "engine3d/vector_track.h"
#include "engine3d/vector3D.h"

// Base of the object-space deformers a mesh can stack. The base does nothing in all three
// operations; its deform leaves the output untouched. The kinds are in modifier_kinds.h.
class modifier {
public:
    virtual ~modifier() = default;
    // Once, from the owner's preparation, before the owner's bounding box is copied in.
    virtual void prepare() {}
    // Once per frame before any point is deformed: tracks and everything that depends on time alone.
    virtual void begin_frame(float /*t*/) {}
    // Maps the object-space point p to out; p and out may be the same vector.
    virtual void deform(const vector3D& /*p*/, vector3D& /*out*/) {}

    vector3D centre{};
    vector_track centre_track;  // count -1 while the file gave none
    matrix3D to_modifier{};
    matrix3D from_modifier{};
    vector3D box_min{};  // owner's bounding box, copied in by the owner's preparation
    vector3D box_max{};
};
