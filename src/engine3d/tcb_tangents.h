#pragma once
#include <cstdint>
#include <vector>

#include "engine3d/quaternion.h"
#include "engine3d/track_key.h"
#include "engine3d/vector3D.h"

// Kochanek-Bartels tangents with the spacing adjustment for unevenly spaced keys, shared by the three
// kinds of track. For an interior key, out = out_prev·Dprev + out_next·Dnext and
// in = in_prev·Dprev + in_next·Dnext, where Dprev and Dnext are the differences to the neighbours.
struct tcb_weights {
    float out_prev, out_next, in_prev, in_next;
};

// Frame gap ratio; 0 for keys that share a frame, so malformed keys give flat tangents, not NaN. The gaps
// are taken in 64 bits: key frames come from files, and their differences need not fit in 32.
inline float frame_ratio(int64_t numerator, int64_t denominator) {
    return denominator == 0 ? 0.0f : float(double(numerator) / double(denominator));
}

inline tcb_weights interior_weights(const track_key& k, int32_t previous, int32_t frame, int32_t next) {
    const int64_t span = int64_t(next) - previous;
    const float g_out = frame_ratio(int64_t(next) - frame, span) * (1.0f - k.tension);
    const float g_in = frame_ratio(int64_t(frame) - previous, span) * (1.0f - k.tension);
    const float c = k.continuity, b = k.bias;
    return {g_out * (1 + c) * (1 + b), g_out * (1 - c) * (1 - b), g_in * (1 - c) * (1 + b),
            g_in * (1 + c) * (1 - b)};
}

inline float weighted_sum(float wa, float a, float wb, float b) { return wa * a + wb * b; }
inline vector3D weighted_sum(float wa, const vector3D& a, float wb, const vector3D& b) {
    return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z};
}
inline quaternion weighted_sum(float wa, const quaternion& a, float wb, const quaternion& b) {
    return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}

// Tangents of the first n keys of a vector or float track (Key has value, frame, tangent_in,
// tangent_out). Needs n >= 2.
template <class Key>
void compute_tangents(std::vector<Key>& keys, int32_t n) {
    auto difference = [&](int32_t to, int32_t from) { return weighted_sum(1, keys[to].value, -1, keys[from].value); };
    if (n == 2) {
        const auto d = difference(1, 0);
        keys[0].tangent_out = weighted_sum(1 - keys[0].tension, d, 0, d);
        keys[1].tangent_in = weighted_sum(1 - keys[1].tension, d, 0, d);
        return;
    }
    {
        const Key& k = keys[0];
        const float g = frame_ratio(int64_t(keys[1].frame) - k.frame, 2 * (int64_t(keys[2].frame) - k.frame));
        keys[0].tangent_out = weighted_sum(1.5f * (1 - k.tension), difference(1, 0), -g * (1 - k.tension),
                                           difference(2, 0));
    }
    {
        const int32_t l = n - 1;
        const Key& k = keys[l];
        const float g = frame_ratio(int64_t(k.frame) - keys[l - 1].frame, 2 * (int64_t(k.frame) - keys[l - 2].frame));
        keys[l].tangent_in = weighted_sum(1.5f * (1 - k.tension), difference(l, l - 1), -g * (1 - k.tension),
                                          difference(l, l - 2));
    }
    for (int32_t i = 1; i < n - 1; ++i) {
        const tcb_weights w = interior_weights(keys[i], keys[i - 1].frame, keys[i].frame, keys[i + 1].frame);
        const auto prev = difference(i, i - 1), next = difference(i + 1, i);
        keys[i].tangent_out = weighted_sum(w.out_prev, prev, w.out_next, next);
        keys[i].tangent_in = weighted_sum(w.in_prev, prev, w.in_next, next);
    }
}
