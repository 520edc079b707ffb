#include "engine3d/vector_track.h"

#include "engine3d/tcb_tangents.h"
#include "engine3d/track_segment.h"

int vector_track::prepare() {
    const int32_t n = usable_keys(keys, count);
    if (n < 2 || (flags & TRACK_TANGENTS)) return 0;
    compute_tangents(keys, n);
    return n == 2 ? 1 : 0;
}

void vector_track::evaluate(float t, vector3D& out) const {
    const int32_t n = usable_keys(keys, count);
    if (t < 0 || n < 1) return;
    const track_segment s = locate_segment(keys, n, t);
    if (s.on_key) {
        out = keys[s.end].value;
        return;
    }
    const vector_key& a = keys[s.end - 1];
    const vector_key& b = keys[s.end];
    const hermite_weights h = hermite(s.u);
    out = {h.h00 * a.value.x + h.h01 * b.value.x + h.h10 * a.tangent_out.x + h.h11 * b.tangent_in.x,
           h.h00 * a.value.y + h.h01 * b.value.y + h.h10 * a.tangent_out.y + h.h11 * b.tangent_in.y,
           h.h00 * a.value.z + h.h01 * b.value.z + h.h10 * a.tangent_out.z + h.h11 * b.tangent_in.z};
}

bool vector_track::collapse_single_key(vector3D& static_value) {
    if (count != 1 || keys.empty() || keys[0].frame != 0) return false;
    static_value = keys[0].value;
    count = 0;
    return true;
}
