/*
 * Converts a rotation track's axis-angle keys into quaternions and evaluates the track by squad.
 * prepare rewrites each key in place, composing each key on the one before when the track is
 * relative. It then gives every interior key an incoming and an outgoing control point, built from
 * the logarithms of the steps to its neighbours and the TCB weights, while the two end keys use
 * their own rotation. evaluate finds the segment for t and slerps key to key and control to
 * control, then mixes the two results.
 */
#include "engine3d/rotation_track.h"

#include "engine3d/tcb_tangents.h"
#include "engine3d/track_segment.h"

#include <cmath>

namespace {
// log(from⁻¹ · to)
quaternion log_between(const quaternion& from, const quaternion& to) {
    quaternion q{};
    quaternion_inverse(q, from);
    quaternion_multiply(q, q, to);
    quaternion_log(q, q);
    return q;
}

// q · exp(half · (a - b))
quaternion control_point(const quaternion& q, const quaternion& a, const quaternion& b) {
    quaternion e = weighted_sum(0.5f, a, -0.5f, b);
    quaternion_exp(e, e);
    quaternion_multiply(e, q, e);
    return e;
}
}  // namespace

int rotation_track::prepare() {
    // The keys are rewritten in place: a second call must not convert them again.
    if (prepared) return 0;
    prepared = true;
    const int32_t n = usable_keys(keys, count);
    for (int32_t i = 0; i < n; ++i) {
        quaternion_from_axis_angle(keys[i].rotation);
        // keys[i - 1] has already been converted and made absolute, because i runs upward, so each
        // step is composed on the previous orientation.
        if (i > 0 && (flags & TRACK_RELATIVE))
            quaternion_multiply(keys[i].rotation, keys[i].rotation, keys[i - 1].rotation);
    }
    // With one key or none there is no segment, so no control points are needed.
    if (n <= 1) return 0;
    keys[0].control_out = keys[0].rotation;
    keys[n - 1].control_in = keys[n - 1].rotation;
    // Only interior keys have both neighbours; the end keys' outer control points were set just
    // above.
    for (int32_t i = 1; i < n - 1; ++i) {
        const quaternion& q = keys[i].rotation;
        const quaternion log_next = log_between(q, keys[i + 1].rotation);
        const quaternion log_prev = log_between(keys[i - 1].rotation, q);
        const tcb_weights w = interior_weights(keys[i], keys[i - 1].frame, keys[i].frame, keys[i + 1].frame);
        const quaternion outgoing = weighted_sum(w.out_prev, log_prev, w.out_next, log_next);
        const quaternion incoming = weighted_sum(w.in_prev, log_prev, w.in_next, log_next);
        keys[i].control_out = control_point(q, outgoing, log_next);
        keys[i].control_in = control_point(q, log_prev, incoming);
    }
    return 0;
}

void rotation_track::evaluate(float t, quaternion& out) const {
    const int32_t n = usable_keys(keys, count);
    if (t < 0 || n < 1) return;
    const track_segment s = locate_segment(keys, n, t);
    if (s.on_key) {
        out = keys[s.end].rotation;
        return;
    }
    const rotation_key& a = keys[s.end - 1];
    const rotation_key& b = keys[s.end];
    // trunc drops the fraction toward zero, so only whole extra turns reach slerp, and the count
    // is negative when the angle falls.
    const float turns = float(std::trunc(double(b.angle - a.angle) * 0.15915494309189535));
    // A relative track slerps with the extra turns so it can spin past half a revolution; an
    // absolute one always takes the shorter arc.
    auto slerp = (flags & TRACK_RELATIVE) ? quaternion_slerp : quaternion_slerp_shortest;
    quaternion along{}, controls{};
    slerp(along, a.rotation, b.rotation, s.u, turns);
    slerp(controls, a.control_out, b.control_in, s.u, turns);
    // The weight 2u(1-u) is 0 at u = 0 and u = 1 and 0.5 at u = 0.5, so the curve passes exactly
    // through both keys.
    slerp(out, along, controls, 2 * s.u * (1 - s.u), 0);
}

bool rotation_track::collapse_single_key(quaternion& static_value) {
    if (count != 1 || keys.empty() || keys[0].frame != 0) return false;
    static_value = keys[0].rotation;
    count = 0;
    return true;
}
