/*
 * Builds triangle meshes for the scene file. Shapes are made as scene_mesh values, reshaped in
 * place by the point transforms and joined with append. Every triangle here goes through
 * add_triangle, which stores its position indices in faces and its texture indices and material in
 * mapping, side by side. lathe does the real surface building; sphere and torus only make profiles
 * for it, and torus then merges its seam ring. Indices are int32_t positions in the vectors, and
 * append shifts those of the mesh it copies.
 */
#include "scene_mesh.h"

#include <cmath>
#include <numbers>

// Returns the new point's position in points.
int32_t scene_mesh::add_point(q3d_vec p) {
    points.push_back(p);
    return static_cast<int32_t>(points.size() - 1);
}

int32_t scene_mesh::add_uv(float u, float v) {
    uvs.push_back({u, v});
    return static_cast<int32_t>(uvs.size() - 1);
}

// Pushing to both lists together keeps faces[i] and mapping[i] describing the same triangle.
void scene_mesh::add_triangle(int32_t a, int32_t b, int32_t c, int32_t ta, int32_t tb, int32_t tc, int32_t material,
                              uint32_t smoothing) {
    faces.push_back({a, b, c, smoothing});
    mapping.push_back({ta, tb, tc, material});
}

void scene_mesh::append(const scene_mesh& other) {
    // Indices in other count from its own first point and texture vertex, so they are offset by
    // this mesh's counts: with 10 points here, other's face (0, 1, 2) becomes (10, 11, 12).
    const auto p0 = static_cast<int32_t>(points.size());
    const auto t0 = static_cast<int32_t>(uvs.size());
    points.insert(points.end(), other.points.begin(), other.points.end());
    uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
    for (std::size_t i = 0; i < other.faces.size(); ++i) {
        const q3d_face& f = other.faces[i];
        const q3d_texture_face& t = other.mapping[i];
        add_triangle(f.a + p0, f.b + p0, f.c + p0, t.a + t0, t.b + t0, t.c + t0, t.material_id, f.smoothing);
    }
}

scene_mesh lathe(const std::vector<profile_point>& profile, int segments, float u_repeat, int32_t material) {
    scene_mesh m;
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(segments);
    // Per ring: the first point index (one point when on the axis) and the first texture vertex.
    std::vector<int32_t> ring_points, ring_uvs;
    for (const profile_point& p : profile) {
        ring_points.push_back(static_cast<int32_t>(m.points.size()));
        if (p.r == 0.0f) {
            m.add_point({0.0f, 0.0f, p.z});
        } else {
            for (int s = 0; s < segments; ++s) {
                const float a = step * static_cast<float>(s);
                m.add_point({p.r * std::cos(a), p.r * std::sin(a), p.z});
            }
        }
        // Each ring gets segments + 1 texture vertices but only segments points: with segments 4,
        // the last quad uses points 3 and 0 but texture vertices 3 and 4, so u reaches u_repeat
        // instead of jumping back to 0.
        ring_uvs.push_back(static_cast<int32_t>(m.uvs.size()));
        for (int s = 0; s <= segments; ++s)
            m.add_uv(u_repeat * static_cast<float>(s) / static_cast<float>(segments), p.v);
    }
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const bool low_axis = profile[i].r == 0.0f, high_axis = profile[i + 1].r == 0.0f;
        // Two axis points in a row leave nothing between them to cover.
        if (low_axis && high_axis) continue;
        const uint32_t group = profile[i].smoothing;
        for (int s = 0; s < segments; ++s) {
            // Wraps the last segment back onto the ring's first point.
            const int next = (s + 1) % segments;
            const int32_t a0 = ring_points[i] + (low_axis ? 0 : s), a1 = ring_points[i] + (low_axis ? 0 : next);
            const int32_t b0 = ring_points[i + 1] + (high_axis ? 0 : s),
                          b1 = ring_points[i + 1] + (high_axis ? 0 : next);
            const int32_t ta0 = ring_uvs[i] + s, ta1 = ta0 + 1, tb0 = ring_uvs[i + 1] + s, tb1 = tb0 + 1;
            // When the lower ring is a single axis point, a0 equals a1, so only the second
            // triangle is kept and the band becomes a fan; likewise only the first triangle closes
            // onto an axis point above.
            if (!low_axis) m.add_triangle(a0, a1, b1, ta0, ta1, tb1, material, group);
            if (!high_axis) m.add_triangle(a0, b1, b0, ta0, tb1, tb0, material, group);
        }
    }
    return m;
}

scene_mesh sphere(float radius, int segments, int rings, float z_scale, int32_t material) {
    std::vector<profile_point> profile;
    for (int i = 0; i <= rings; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(rings);
        const float a = std::numbers::pi_v<float> * (k - 0.5f);
        // The poles are set to r = 0 exactly rather than relying on cos reaching zero in float, so
        // lathe collapses each to one vertex. z runs from -radius * z_scale at k = 0 to +radius *
        // z_scale at k = 1.
        const float r = (i == 0 || i == rings) ? 0.0f : radius * std::cos(a);
        profile.push_back({r, radius * z_scale * std::sin(a), k});
    }
    return lathe(profile, segments, 1.0f, material);
}

scene_mesh torus(float radius, float tube, int segments, int sides, int32_t material) {
    std::vector<profile_point> profile;
    // Around the tube starting at its inner bottom, going outwards underneath: the outside stays left.
    for (int i = 0; i <= sides; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(sides);
        const float a = 2.0f * std::numbers::pi_v<float> * k;
        profile.push_back({radius - tube * std::cos(a), -tube * std::sin(a), k});
    }
    scene_mesh m = lathe(profile, segments, 4.0f, material);
    // The profile's last ring repeats its first: fold its faces onto the first ring's points.
    const auto ring = static_cast<int32_t>(segments);
    // With segments points per ring, the final ring starts at sides * segments. Subtracting that
    // maps each of its points to the matching point of ring 0. Texture indices are left alone, so
    // v still reaches 1 at the seam.
    const auto last = static_cast<int32_t>(sides) * ring;
    for (q3d_face& f : m.faces)
        for (int32_t* v : {&f.a, &f.b, &f.c})
            if (*v >= last) *v -= last;
    // Drops the duplicate ring, which no face uses any more.
    m.points.resize(static_cast<std::size_t>(last));
    return m;
}

scene_mesh box(q3d_vec lo, q3d_vec hi, int32_t material) {
    scene_mesh m;
    // Each side: its four corners counter-clockwise seen from outside.
    const q3d_vec c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                          {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    for (const q3d_vec& p : c) m.add_point(p);
    // Each quad is split along its q[0] to q[2] diagonal.
    const int sides[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (int s = 0; s < 6; ++s) {
        // Each side gets its own four texture vertices, so the whole picture maps onto every side.
        const int32_t t = m.add_uv(0.0f, 0.0f);
        m.add_uv(1.0f, 0.0f);
        m.add_uv(1.0f, 1.0f);
        m.add_uv(0.0f, 1.0f);
        const int* q = sides[s];
        // One bit per side means no two sides share a smoothing group, so the edges stay hard.
        const uint32_t group = 1u << s;
        m.add_triangle(q[0], q[1], q[2], t, t + 1, t + 2, material, group);
        m.add_triangle(q[0], q[2], q[3], t, t + 2, t + 3, material, group);
    }
    return m;
}

namespace {

template <typename F>
void each_point(scene_mesh& m, F f) {
    for (q3d_vec& p : m.points) f(p);
}

}  // namespace

void rotate_x(scene_mesh& m, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    // Rotates about x by the right-hand rule: with angle pi/2, (0, 1, 0) becomes (0, 0, 1).
    each_point(m, [&](q3d_vec& p) { p = {p.x, c * p.y - s * p.z, s * p.y + c * p.z}; });
}

void rotate_y(scene_mesh& m, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    // With angle pi/2, (1, 0, 0) becomes (0, 0, -1).
    each_point(m, [&](q3d_vec& p) { p = {c * p.x + s * p.z, p.y, -s * p.x + c * p.z}; });
}

void rotate_z(scene_mesh& m, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    each_point(m, [&](q3d_vec& p) { p = {c * p.x - s * p.y, s * p.x + c * p.y, p.z}; });
}

void scale(scene_mesh& m, q3d_vec k) {
    each_point(m, [&](q3d_vec& p) { p = {p.x * k.x, p.y * k.y, p.z * k.z}; });
}

void translate(scene_mesh& m, q3d_vec d) {
    each_point(m, [&](q3d_vec& p) { p = {p.x + d.x, p.y + d.y, p.z + d.z}; });
}
