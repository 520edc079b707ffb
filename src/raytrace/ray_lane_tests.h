#pragma once
// The shape tests of ray_shape_lanes over any lane width. Included only by the files of the two
// instruction sets, each with its own lane type L from an unnamed namespace: every instantiation stays
// inside the file compiled for its instruction set.
//
// L provides: the vector type f, width, load, set1, zero, add, sub, mul, div, sqrt, neg, the ordered
// comparisons lt, gt, le, ge, eq (all bits set where true), bit_and, bit_or, bit_andnot (~a & b), select
// (mask, yes, no), bits (the lanes' sign bits as an integer) and store.
//
// Each lane works through the float operations of the one-shape tests (ray_sphere, ray_box,
// ray_rectangle) in their order, so its hits and distances have the same bits; where a one-shape test
// stops early, the lane goes on with values that are then masked out.
#include <cmath>
#include <cstdint>

#include "raytrace/ray_box.h"
#include "raytrace/ray_shape_lanes.h"

namespace {

template <class L>
struct ray_lanes {
    using f = typename L::f;
    f dx, dy, dz, ox, oy, oz;
};

// The hits of a group of L::width slots from base among lanes (bit i: slot base + i) nearer than limit
// (Strict) or as near: the hit lanes as bits, their distances in t and a box's faces in face. Primary: the
// ray starts at the eye of the last update, whose eye data is used. A group stops as soon as none of its
// lanes can still hit: what the rest would compute is masked out anyway.
template <class L, bool Strict>
struct group_tests {
    using f = typename L::f;

    static f within(f d, float limit) { return Strict ? L::lt(d, L::set1(limit)) : L::le(d, L::set1(limit)); }
    static f row_dot(const ray_shape_lanes& s, int32_t k, int32_t base, f x, f y, f z) {
        return L::add(L::add(L::mul(L::load(s.row[k] + base), x), L::mul(L::load(s.row[k + 1] + base), y)),
                      L::mul(L::load(s.row[k + 2] + base), z));
    }
    static void start_minus_centre(const ray_shape_lanes& s, int32_t base, const ray_lanes<L>& r, f& wx, f& wy, f& wz) {
        wx = L::sub(r.ox, L::load(s.x + base));
        wy = L::sub(r.oy, L::load(s.y + base));
        wz = L::sub(r.oz, L::load(s.z + base));
    }

    template <bool Primary>
    [[gnu::always_inline]] static uint32_t spheres(const ray_shape_lanes& s, int32_t base, uint32_t lanes,
                                                   const ray_lanes<L>& r, float limit, float* t) {
        f wx, wy, wz, c;
        if constexpr (Primary) {
            wx = L::load(s.eye_x + base), wy = L::load(s.eye_y + base), wz = L::load(s.eye_z + base);
            c = L::load(s.eye_term + base);
        } else {
            start_minus_centre(s, base, r, wx, wy, wz);
            c = L::sub(L::add(L::add(L::mul(wx, wx), L::mul(wy, wy)), L::mul(wz, wz)), L::load(s.radius_squared + base));
        }
        const f b = L::add(L::add(L::mul(r.dx, wx), L::mul(r.dy, wy)), L::mul(r.dz, wz));
        // A negative discriminant gives a root that is not a number, which no comparison passes.
        const f discriminant = L::sub(L::mul(b, b), c);
        if ((L::bits(L::ge(discriminant, L::zero())) & lanes) == 0) return 0;
        const f root = L::sqrt(discriminant);
        const f one = L::set1(RAY_MIN_DISTANCE);
        const f near = L::sub(L::neg(b), root), far = L::sub(root, b);
        const f near_hit = L::gt(near, one);
        const f distance = L::select(near_hit, near, far);
        L::store(t, distance);
        return L::bits(L::bit_and(L::bit_or(near_hit, L::gt(far, one)), within(distance, limit))) & lanes;
    }

    template <bool Primary>
    [[gnu::always_inline]] static uint32_t boxes(const ray_shape_lanes& s, int32_t base, uint32_t lanes,
                                                 const ray_lanes<L>& r, float limit, float* t, float* face) {
        const float* eye[3] = {s.eye_x, s.eye_y, s.eye_z};
        const float* halves[3] = {s.half_x, s.half_y, s.half_z};
        static constexpr float minus_face[3] = {BOX_LEFT, BOX_BOTTOM, BOX_BACK};
        static constexpr float plus_face[3] = {BOX_RIGHT, BOX_TOP, BOX_FRONT};
        const f zero = L::zero();
        f wx = zero, wy = zero, wz = zero;
        if constexpr (!Primary) start_minus_centre(s, base, r, wx, wy, wz);
        f near = L::set1(-1e10f), far = L::set1(1e10f), entered = L::set1(float(BOX_TOP));
        f miss = zero;
        for (int32_t a = 0; a < 3; ++a) {
            const f d = row_dot(s, 3 * a, base, r.dx, r.dy, r.dz);
            const f o = Primary ? L::load(eye[a] + base) : row_dot(s, 3 * a, base, wx, wy, wz);
            const f h = L::load(halves[a] + base);
            miss = L::bit_or(miss, L::eq(d, zero));
            const f inverse = L::div(L::set1(1.0f), d);
            const f to_minus = L::mul(L::sub(L::neg(h), o), inverse);
            const f to_plus = L::mul(L::sub(h, o), inverse);
            const f through_plus = L::lt(d, zero);
            const f entry = L::select(through_plus, to_plus, to_minus);
            const f exit = L::select(through_plus, to_minus, to_plus);
            const f further = L::gt(entry, near);
            near = L::select(further, entry, near);
            entered = L::select(further, L::select(through_plus, L::set1(plus_face[a]), L::set1(minus_face[a])), entered);
            far = L::select(L::lt(exit, far), exit, far);
            miss = L::bit_or(miss, L::bit_or(L::lt(far, near), L::lt(far, zero)));
            // The entry distance only grows from axis to axis: beyond the limit now is beyond it at the end.
            if (a < 2 && (L::bits(L::bit_andnot(miss, within(near, limit))) & lanes) == 0) return 0;
        }
        miss = L::bit_or(miss, L::lt(near, L::set1(RAY_MIN_DISTANCE)));
        L::store(t, near);
        L::store(face, entered);
        return L::bits(L::bit_andnot(miss, within(near, limit))) & lanes;
    }

    // The plane distance first: the rest only for lanes it leaves in range.
    template <bool Primary>
    [[gnu::always_inline]] static uint32_t rectangles(const ray_shape_lanes& s, int32_t base, uint32_t lanes,
                                                      const ray_lanes<L>& r, float limit, float* t) {
        const f zero = L::zero();
        f wx = zero, wy = zero, wz = zero;
        if constexpr (!Primary) start_minus_centre(s, base, r, wx, wy, wz);
        const f o1 = Primary ? L::load(s.eye_y + base) : row_dot(s, 3, base, wx, wy, wz);
        const f distance = L::div(L::neg(o1), row_dot(s, 3, base, r.dx, r.dy, r.dz));
        f hit = L::bit_and(L::ge(distance, L::set1(RAY_MIN_DISTANCE)), within(distance, limit));
        if ((L::bits(hit) & lanes) == 0) return 0;
        const f o0 = Primary ? L::load(s.eye_x + base) : row_dot(s, 0, base, wx, wy, wz);
        const f o2 = Primary ? L::load(s.eye_z + base) : row_dot(s, 6, base, wx, wy, wz);
        const f dx = row_dot(s, 0, base, r.dx, r.dy, r.dz), dz = row_dot(s, 6, base, r.dx, r.dy, r.dz);
        hit = L::bit_andnot(L::bit_or(L::eq(dx, zero), L::eq(dz, zero)), hit);
        const f x = L::add(o0, L::mul(distance, dx)), z = L::add(o2, L::mul(distance, dz));
        const f hx = L::load(s.half_x + base), hz = L::load(s.half_z + base);
        hit = L::bit_and(hit, L::bit_and(L::bit_and(L::ge(x, L::neg(hx)), L::le(x, hx)),
                                         L::bit_and(L::ge(z, L::neg(hz)), L::le(z, hz))));
        L::store(t, distance);
        return L::bits(hit) & lanes;
    }

    // The group's kind is that of its first slot: kinds start at multiples of eight.
    template <bool Primary>
    [[gnu::always_inline]] static uint32_t any(const ray_shape_lanes& s, int32_t base, uint32_t lanes,
                                               const ray_lanes<L>& r, float limit, float* t, float* face) {
        if (base < s.box_first) return spheres<Primary>(s, base, lanes, r, limit, t);
        if (base < s.rectangle_first) return boxes<Primary>(s, base, lanes, r, limit, t, face);
        return rectangles<Primary>(s, base, lanes, r, limit, t);
    }
};

template <class L>
ray_lanes<L> lanes_of(const ray& r) {
    return {L::set1(r.direction.x), L::set1(r.direction.y), L::set1(r.direction.z),
            L::set1(r.origin.x),    L::set1(r.origin.y),    L::set1(r.origin.z)};
}

// Calls group(base, lanes) for each group of L::width slots holding members of slots, in slot order,
// until it returns true; returns whether one did.
template <class L, class Group>
bool each_group(const ray_shape_set& slots, Group group) {
    constexpr uint64_t full = (uint64_t{1} << L::width) - 1;
    for (int32_t w = 0; w < 2; ++w) {
        for (uint64_t bits = slots.words[w]; bits != 0;) {
            const int32_t low = __builtin_ctzll(bits) & ~(L::width - 1);
            const uint32_t lanes = uint32_t((bits >> low) & full);
            bits &= ~(full << low);
            if (group(w * 64 + low, lanes)) return true;
        }
    }
    return false;
}

template <class L, bool Primary>
bool nearest_of(const ray_shape_lanes& s, const ray_shape_set& slots, const ray& r, ray_lane_hit& hit) {
    const ray_lanes<L> lanes = lanes_of<L>(r);
    bool found = false;
    int32_t best_object = 0;
    each_group<L>(slots, [&](int32_t base, uint32_t members) {
        alignas(32) float t[L::width], face[L::width] = {};
        // Lanes beyond the nearest hit so far cannot win; those at its distance may, by list order.
        const float limit = found ? hit.t : INFINITY;
        uint32_t hits = group_tests<L, false>::template any<Primary>(s, base, members, lanes, limit, t, face);
        for (; hits != 0; hits &= hits - 1) {
            const int32_t i = __builtin_ctz(hits);
            const int32_t object = s.object[base + i];
            if (found && !(t[i] < hit.t || (t[i] == hit.t && object < best_object))) continue;
            found = true;
            best_object = object;
            hit = {t[i], base + i, int32_t(face[i])};
        }
        return false;
    });
    return found;
}

template <class L>
bool nearest_lanes(const ray_shape_lanes& s, const ray_shape_set& slots, const ray& r, bool primary, ray_lane_hit& hit) {
    return primary ? nearest_of<L, true>(s, slots, r, hit) : nearest_of<L, false>(s, slots, r, hit);
}

template <class L>
bool blocked_lanes(const ray_shape_lanes& s, const ray_shape_set& slots, const ray& r, float distance) {
    const ray_lanes<L> lanes = lanes_of<L>(r);
    return each_group<L>(slots, [&](int32_t base, uint32_t members) {
        alignas(32) float t[L::width], face[L::width];
        return group_tests<L, true>::template any<false>(s, base, members, lanes, distance, t, face) != 0;
    });
}

}  // namespace
