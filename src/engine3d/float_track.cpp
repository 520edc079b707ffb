#include "engine3d/float_track.h"

#include "engine3d/tcb_tangents.h"
#include "engine3d/track_segment.h"

int float_track::prepare() {
    const int32_t n = usable_keys(keys, count);
    for (int32_t i = 0; i < n; ++i) keys[i].value *= 0.017453292f;
    if (n < 2 || (flags & TRACK_TANGENTS)) return 0;
    compute_tangents(keys, n);
    return n == 2 ? 1 : 0;
}

void float_track::evaluate(float t, float& out) const {
    const int32_t n = usable_keys(keys, count);
    if (t < 0 || n < 1) return;
    const track_segment s = locate_segment(keys, n, t);
    if (s.on_key) {
        out = keys[s.end].value;
        return;
    }
    const float_key& a = keys[s.end - 1];
    const float_key& b = keys[s.end];
    const hermite_weights h = hermite(s.u);
    out = h.h00 * a.value + h.h01 * b.value + h.h10 * a.tangent_out + h.h11 * b.tangent_in;
}

bool float_track::collapse_single_key(float& static_value) {
    if (count != 1 || keys.empty() || keys[0].frame != 0) return false;
    static_value = keys[0].value;
    count = 0;
    return true;
}
