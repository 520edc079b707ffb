/*
 * Links vector_track to the shared key helpers: prepare fills tangents through compute_tangents on
 * the usable keys, evaluate runs the Hermite lookup, and collapse_single_key turns a lone frame-0
 * key into a static value.
 */
#include "engine3d/vector_track.h"

#include "engine3d/tcb_tangents.h"
#include "engine3d/track_segment.h"

int vector_track::prepare() {
    const int32_t n = usable_keys(keys, count);
    if (n < 2 || (flags & TRACK_TANGENTS)) return 0;
    compute_tangents(keys, n);
    return n == 2 ? 1 : 0;
}

void vector_track::evaluate(float t, vector3D& out) const { evaluate_hermite(keys, count, t, out); }

bool vector_track::collapse_single_key(vector3D& static_value) {
    if (count != 1 || keys.empty() || keys[0].frame != 0) return false;
    static_value = keys[0].value;
    count = 0;
    return true;
}
