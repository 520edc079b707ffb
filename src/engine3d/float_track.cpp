#include "engine3d/float_track.h"

#include "engine3d/tcb_tangents.h"
#include "engine3d/track_segment.h"

int float_track::prepare() {
    // The keys are rewritten in place: a second call must not convert them again.
    if (prepared) return 0;
    prepared = true;
    const int32_t n = usable_keys(keys, count);
    for (int32_t i = 0; i < n; ++i) keys[i].value *= 0.017453292f;
    if (n < 2 || (flags & TRACK_TANGENTS)) return 0;
    compute_tangents(keys, n);
    return n == 2 ? 1 : 0;
}

void float_track::evaluate(float t, float& out) const { evaluate_hermite(keys, count, t, out); }

bool float_track::collapse_single_key(float& static_value) {
    if (count != 1 || keys.empty() || keys[0].frame != 0) return false;
    static_value = keys[0].value;
    count = 0;
    return true;
}
