/*
 * A null shape only follows its tracks and keeps the eye's offset.
 */
#include "raytrace/ray_null.h"

int ray_null::prepare_shape() {
    prepare_tracks();
    return 1;
}

void ray_null::animate(float f, const vector3D& eye) {
    animate_transform(f);
    vector_subtract(eye_offset, eye, position);
}
