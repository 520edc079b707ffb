/*
 * Builds the frame shared by the axis modifiers, a turn onto y about the centre and its inverse,
 * and wraps the centre track.
 */
#include "engine3d/modifier_frame.h"

#include "engine3d/modifier_kinds.h"

void axis_turn(matrix3D& q, int32_t axis) {
    if (axis == 0) {
        // A quarter turn about z for x, about x for z; any other code leaves identity.
        matrix_rotation_z(q, -1.5707964f);
    } else if (axis == 2) {
        matrix_rotation_x(q, 1.5707964f);
    } else {
        matrix_identity(q);
    }
}

void set_modifier_frame(modifier& m, const matrix3D& q) {
    matrix3D to_centre;
    matrix3D from_centre;
    matrix3D back;
    matrix_translation(to_centre, {-m.centre.x, -m.centre.y, -m.centre.z});
    matrix_translation(from_centre, m.centre);
    // q is a pure rotation, so its transpose is its inverse, and from_modifier exactly undoes
    // to_modifier.
    matrix_transpose(back, q);
    matrix_multiply(m.to_modifier, q, to_centre);
    matrix_multiply(m.from_modifier, from_centre, back);
}

void tracked_modifier::prepare_centre() { centre_track.prepare(); }

void tracked_modifier::evaluate_centre(float t) { centre_track.evaluate(t, centre); }
