/*
 * Sags points along a melt axis towards one face of the bounding box while pushing them outwards
 * across it. begin_frame evaluates the tracks, clamps amount and spread, and caches the box
 * centre, the half of its largest side and the distance to its corner. deform uses these cached
 * values, so begin_frame must run first.
 */
#include <algorithm>
#include <cmath>

#include "engine3d/modifier_kinds.h"

namespace {

// Which coordinates melt and spread, by the engine's axis code.
struct melt_axes {
    // Indices 0, 1, 2 select x, y, z through at.
    int melt, spread1, spread2;
};

// Code 0 melts along z, code 2 along x, and any other code along y; the two remaining coordinates
// are the spread axes.
melt_axes axes_of(int32_t code) {
    switch (code) {
    case 0: return {2, 0, 1};
    case 2: return {0, 2, 1};
    default: return {1, 0, 2};
    }
}

float& at(vector3D& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
float at(const vector3D& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

float sign(float x) { return x > 0.0f ? 1.0f : x < 0.0f ? -1.0f : 0.0f; }

// Distance between two points in the plane of the spread axes.
float plane_distance(const vector3D& p, const vector3D& q, const melt_axes& a) {
    const float d1 = at(p, a.spread1) - at(q, a.spread1);
    const float d2 = at(p, a.spread2) - at(q, a.spread2);
    return std::sqrt(d1 * d1 + d2 * d2);
}

bool is_zero(const vector3D& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

}  // namespace

// The 0/1 exchange changes axis in place, so a second prepare would swap the codes back.
void Melt::prepare() {
    // The melt codes count from the file's other end: 0 and 1 trade places.
    if (axis == 0 || axis == 1) axis = 1 - axis;
    prepare_centre();
    amount_track.prepare();
    spread_track.prepare();
}

void Melt::begin_frame(float t) {
    evaluate_centre(t);
    amount_track.evaluate(t, amount);
    spread_track.evaluate(t, spread);
    // Written as !(amount >= 0) so that a non-number amount also becomes 0.
    if (!(amount >= 0.0f)) amount = 0.0f;
    spread = std::clamp(spread, 0.0f, 1.0f);
    box_centre_ = {0.5f * (box_min.x + box_max.x), 0.5f * (box_min.y + box_max.y), 0.5f * (box_min.z + box_max.z)};
    const vector3D size{box_max.x - box_min.x, box_max.y - box_min.y, box_max.z - box_min.z};
    // half_size_ is half the largest box side.
    half_size_ = 0.5f * std::max({size.x, size.y, size.z});
    // corner_ is measured in the spread plane only.
    corner_ = plane_distance(box_max, box_centre_, axes_of(axis));
}

void Melt::deform(const vector3D& p, vector3D& out) {
    const melt_axes a = axes_of(axis);
    const vector3D& c = box_centre_;
    // d is relative to the modifier centre, and r is d taken further relative to the box centre.
    vector3D d{p.x - centre.x, p.y - centre.y, p.z - centre.z};
    vector3D r{d.x - c.x, d.y - c.y, d.z - c.z};
    // Zero vectors become (1, 1, 1), so the length used as a divisor below is never 0.
    if (is_zero(r)) r = {1.0f, 1.0f, 1.0f};
    if (is_zero(d)) d = {1.0f, 1.0f, 1.0f};

    // Points nearer the box centre get a larger k. With half_size 10, |r| = 5, rs = 3, amount 1
    // and spread 0.5, the coordinate moves outwards by 2·3·0.5 = 3.
    const float k = half_size_ / vector_length(r);
    for (int s : {a.spread1, a.spread2}) {
        const float rs = at(r, s);
        at(d, s) = at(c, s) + rs + sign(rs) * std::fabs(k * rs) * amount * spread;
    }

    float& m = at(d, a.melt);
    // Points already below the box floor along the melt axis keep their height.
    if (!(m < at(box_min, a.melt))) {
        const float from_centre = plane_distance(d, c, a);
        // Points nearer the centre sag further. With corner 10, a distance of 4 and solidity 2, b
        // = 4 + 6/2 = 7.
        const float b = from_centre + std::max(corner_ - from_centre, 0.0f) / solidity;
        // Written so that a non-number (a solidity of 0) lands on the limit.
        if (negative_axis == 0) {
            const float lowered = m - amount * b;
            const float floor = at(box_min, a.melt);
            m = lowered > floor ? lowered : floor;
        } else {
            // With negative_axis set, points rise towards the box ceiling instead of falling to
            // the floor.
            const float raised = m + amount * b;
            const float ceiling = at(box_max, a.melt);
            m = raised < ceiling ? raised : ceiling;
        }
    }
    // The centre is added back to return the point to object space.
    out = {d.x + centre.x, d.y + centre.y, d.z + centre.z};
}
