#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine3d/ease.h"
#include "engine3d/vector3D.h"

// Where a frame time falls on a track: on one key's value, or inside the segment from key end-1 to
// key end at eased parameter u.
struct track_segment {
    int32_t end;
    bool on_key;  // take key `end`'s value as it is
    float u;
};

// Usable key count: the track's count, never beyond the keys actually stored.
template <class Key>
int32_t usable_keys(const std::vector<Key>& keys, int32_t count) {
    const int64_t n = std::min<int64_t>(count, int64_t(keys.size()));
    return n > 0 ? int32_t(n) : 0;
}

// Needs n >= 1 and t >= 0.
template <class Key>
track_segment locate_segment(const std::vector<Key>& keys, int32_t n, float t) {
    if (n == 1 || t < float(keys[0].frame)) return {0, true, 0.0f};
    // The key search rounds t + 0.5 to nearest, ties to even.
    const float k = std::nearbyint(t + 0.5f);
    int32_t i = 0;
    while (i < n && float(keys[i].frame) < k) ++i;
    if (i == n) return {n - 1, true, 0.0f};
    const int32_t j = std::max(i, 1);
    const Key& from = keys[j - 1];
    const Key& to = keys[j];
    const double gap = double(to.frame) - double(from.frame);
    const float u = gap > 0 ? float((double(t) - double(from.frame)) / gap) : 1.0f;
    return {j, false, ease(u, from.ease_from, to.ease_to)};
}

// Hermite basis on the eased parameter.
struct hermite_weights {
    float h00, h01, h10, h11;
};

inline hermite_weights hermite(float u) {
    const float u2 = u * u, u3 = u2 * u;
    return {2 * u3 - 3 * u2 + 1, 3 * u2 - 2 * u3, u3 - 2 * u2 + u, u3 - u2};
}

inline float hermite_value(const hermite_weights& h, float p0, float p1, float out0, float in1) {
    return h.h00 * p0 + h.h01 * p1 + h.h10 * out0 + h.h11 * in1;
}

inline vector3D hermite_value(const hermite_weights& h, const vector3D& p0, const vector3D& p1,
                              const vector3D& out0, const vector3D& in1) {
    return {hermite_value(h, p0.x, p1.x, out0.x, in1.x), hermite_value(h, p0.y, p1.y, out0.y, in1.y),
            hermite_value(h, p0.z, p1.z, out0.z, in1.z)};
}

// The value of a vector or float track at frame time t; out stays untouched when t < 0 or there are
// no keys.
template <class Key, class Value>
void evaluate_hermite(const std::vector<Key>& keys, int32_t count, float t, Value& out) {
    const int32_t n = usable_keys(keys, count);
    if (t < 0 || n < 1) return;
    const track_segment s = locate_segment(keys, n, t);
    if (s.on_key) {
        out = keys[s.end].value;
        return;
    }
    const Key& a = keys[s.end - 1];
    const Key& b = keys[s.end];
    out = hermite_value(hermite(s.u), a.value, b.value, a.tangent_out, b.tangent_in);
}
