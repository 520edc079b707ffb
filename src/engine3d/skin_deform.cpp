/*
 * Deforms a mesh by its bones with linear blend skinning. bind_skin runs once and fills the mesh's
 * skin_pose: rest positions and normals, each vertex's resolved bone links packed into one links
 * array indexed by first_link, the share left to the rest shape, and one bind matrix per bone.
 * Each frame, deform_skin builds each bone's pull matrix, blends every vertex and normal from the
 * rest copies, and rebuilds face normals, centres, radii and the bounding sphere. deform_skin
 * reads only what bind_skin sized, so bind_skin must come first.
 */
#include <algorithm>
#include <cmath>

#include "engine3d/scene_object.h"
#include "engine3d/skin_pose.h"

namespace {

// The inverse of an affine matrix (translation in column 3); a singular one gives the identity, so a
// bone scaled to nothing pulls nothing instead of throwing vertices to infinity.
void invert_affine(matrix3D& out, const matrix3D& a) {
    const float* m = a.m;
    // Cofactors of the first row of the top-left 3×3; det expands along that row.
    const float c00 = m[5] * m[10] - m[6] * m[9];
    const float c01 = m[6] * m[8] - m[4] * m[10];
    const float c02 = m[4] * m[9] - m[5] * m[8];
    const float det = m[0] * c00 + m[1] * c01 + m[2] * c02;
    // Written as !(x > eps) so that a NaN determinant also falls back to the identity.
    if (!(std::fabs(det) > 1e-20f)) {
        matrix_identity(out);
        return;
    }
    const float k = 1.0f / det;
    matrix3D r;
    r.m[0] = c00 * k;
    r.m[1] = (m[2] * m[9] - m[1] * m[10]) * k;
    r.m[2] = (m[1] * m[6] - m[2] * m[5]) * k;
    r.m[4] = c01 * k;
    r.m[5] = (m[0] * m[10] - m[2] * m[8]) * k;
    r.m[6] = (m[2] * m[4] - m[0] * m[6]) * k;
    r.m[8] = c02 * k;
    r.m[9] = (m[1] * m[8] - m[0] * m[9]) * k;
    r.m[10] = (m[0] * m[5] - m[1] * m[4]) * k;
    // The inverse's translation is −R⁻¹·t, with t being column 3 (m[3], m[7], m[11]).
    for (int row = 0; row < 3; ++row)
        r.m[4 * row + 3] = -(r.m[4 * row] * m[3] + r.m[4 * row + 1] * m[7] + r.m[4 * row + 2] * m[11]);
    r.m[12] = r.m[13] = r.m[14] = 0.0f;
    r.m[15] = 1.0f;
    out = r;
}

float distance(const vector3D& a, const vector3D& b) {
    vector3D d;
    vector_subtract(d, a, b);
    return vector_length(d);
}

// Unlike vector_normalize, this leaves a zero vector at zero instead of making it non-finite, so
// degenerate faces and unweighted normals stay finite.
void normalize_or_keep(vector3D& v) {
    const float length = vector_length(v);
    if (length > 0.0f) vector_scale(v, v, 1.0f / length);
}

// Normal, centre and (for the classes whose faces are tested against the view by their sphere) radius of
// every face of a class from the deformed vertices, as preparation makes them.
template <bool RADIUS>
void reshape_faces(std::vector<face3D>& faces) {
    for (face3D& f : faces) {
        const vector3D& a = f.vertices[0]->position;
        const vector3D& b = f.vertices[1]->position;
        const vector3D& c = f.vertices[2]->position;
        vector3D ab;
        vector3D cb;
        vector_subtract(ab, a, b);
        vector_subtract(cb, c, b);
        vector_cross(f.normal, ab, cb);
        normalize_or_keep(f.normal);
        vector3D sum;
        vector_add(sum, a, b);
        vector_add(sum, sum, c);
        vector_scale(f.centre, sum, 0.33333334f);
        // The radius is the distance from the centroid to the farthest corner: a=(3,0,0),
        // b=(0,0,0), c=(0,3,0) give centre (1,1,0) and radius √5 ≈ 2.24.
        if constexpr (RADIUS) f.radius = std::max({distance(f.centre, a), distance(f.centre, b), distance(f.centre, c)});
    }
}

}  // namespace

void bind_skin(scene_object& mesh) {
    skin_pose& s = mesh.skin;
    const size_t count = mesh.vertices.size();
    s.rest_positions.resize(count);
    // Zero-filled so that vertices past mesh.normals blend a zero normal.
    s.rest_normals.assign(count, vector3D{});
    for (size_t i = 0; i < count; ++i) s.rest_positions[i] = mesh.vertices[i].position;
    for (size_t i = 0; i < count && i < mesh.normals.size(); ++i) s.rest_normals[i] = mesh.normals[i];

    // There are count + 1 entries, so vertex i's links are links[first_link[i] ..
    // first_link[i+1]).
    s.first_link.assign(count + 1, 0);
    s.rest_weight.assign(count, 1.0f);
    s.links.clear();
    for (size_t i = 0; i < count && i < mesh.skin_weights.size(); ++i) {
        s.first_link[i] = static_cast<int32_t>(s.links.size());
        float sum = 0.0f;
        for (const bone_weight& w : mesh.skin_weights[i]) {
            // SKIN_END_WEIGHT ends a vertex's list, and any entries after it are ignored.
            if (w.weight == SKIN_END_WEIGHT) break;
            const bool resolved = w.bone >= 0 && static_cast<size_t>(w.bone) < mesh.skin_bones.size() &&
                                  mesh.skin_bones[static_cast<size_t>(w.bone)] != nullptr;
            // Dropped links add nothing to sum, so their share goes to the rest shape.
            if (!resolved || !(w.weight > 0.0f)) continue;
            s.links.push_back({w.bone, w.weight});
            sum += w.weight;
        }
        // Weights that add up to more than 1 share the whole vertex between them.
        if (sum > 1.0f)
            for (size_t k = static_cast<size_t>(s.first_link[i]); k < s.links.size(); ++k) s.links[k].weight /= sum;
        // For example, weights 0.6 and 0.8 become 0.43 and 0.57 with rest weight 0, while a lone
        // weight of 0.7 keeps rest weight 0.3.
        s.rest_weight[i] = std::max(0.0f, 1.0f - sum);
    }
    // Sets the sentinel and gives vertices beyond skin_weights empty ranges: with count 3 and two
    // weight lists, entries 2 and 3 become links.size().
    for (size_t i = std::min(count, mesh.skin_weights.size()); i <= count; ++i)
        s.first_link[i] = static_cast<int32_t>(s.links.size());

    const size_t bones = mesh.skin_bones.size();
    s.bind.resize(bones);
    s.pull.resize(bones);
    for (size_t b = 0; b < bones; ++b) {
        matrix_identity(s.bind[b]);
        // An unresolved bone keeps the identity bind, and no link refers to it.
        if (mesh.skin_bones[b] == nullptr) continue;
        invert_affine(s.bind[b], mesh.skin_bones[b]->world);
        matrix_multiply(s.bind[b], s.bind[b], mesh.world);
    }
}

void deform_skin(scene_object& mesh, float t) {
    skin_pose& s = mesh.skin;
    matrix3D from_world;
    invert_affine(from_world, mesh.world);
    for (size_t b = 0; b < s.pull.size(); ++b) {
        scene_object* bone = mesh.skin_bones[b];
        if (bone == nullptr) continue;
        // A bone follows no parent, so it can be brought to t here whatever its place in the scene.
        if (bone->kind == OBJECT_BONE) bone->update_transform(t);
        matrix_multiply(s.pull[b], bone->world, s.bind[b]);
        // When neither the bone nor the mesh has moved since frame 0, pull is M⁻¹·B·B⁻¹·M, the
        // identity, so the rest shape comes back.
        matrix_multiply(s.pull[b], from_world, s.pull[b]);
    }

    const size_t count = s.rest_positions.size();
    vector3D low{1e30f, 1e30f, 1e30f};
    vector3D high{-1e30f, -1e30f, -1e30f};
    for (size_t i = 0; i < count; ++i) {
        const vector3D& p = s.rest_positions[i];
        const vector3D& n = s.rest_normals[i];
        const float rest = s.rest_weight[i];
        // For example, rest weight 0.3 and one link of 0.7 whose pull adds 10 to x take p.x = 1 to
        // 0.3 + 0.7·11 = 8.
        vector3D position{p.x * rest, p.y * rest, p.z * rest};
        vector3D normal{n.x * rest, n.y * rest, n.z * rest};
        for (int32_t k = s.first_link[i]; k < s.first_link[i + 1]; ++k) {
            const skin_link& link = s.links[static_cast<size_t>(k)];
            const float* m = s.pull[static_cast<size_t>(link.bone)].m;
            const float w = link.weight;
            position.x += w * (m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3]);
            position.y += w * (m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7]);
            position.z += w * (m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]);
            // Normals use only the 3×3 part, never the translation, and are renormalised after the
            // sum.
            normal.x += w * (m[0] * n.x + m[1] * n.y + m[2] * n.z);
            normal.y += w * (m[4] * n.x + m[5] * n.y + m[6] * n.z);
            normal.z += w * (m[8] * n.x + m[9] * n.y + m[10] * n.z);
        }
        mesh.vertices[i].position = position;
        if (i < mesh.normals.size()) {
            normalize_or_keep(normal);
            mesh.normals[i] = normal;
        }
        low = {std::min(low.x, position.x), std::min(low.y, position.y), std::min(low.z, position.z)};
        high = {std::max(high.x, position.x), std::max(high.y, position.y), std::max(high.z, position.z)};
    }
    reshape_faces<true>(mesh.lit_env_faces);
    reshape_faces<false>(mesh.lit_faces);
    reshape_faces<true>(mesh.env_faces);
    reshape_faces<true>(mesh.faces);
    // With no vertices, low and high are still ±1e30, so the previous bounding sphere is kept.
    if (count == 0) return;
    // A sphere round the deformed box: cheaper than the exact one and never smaller than the mesh.
    vector_add(mesh.bounding_centre, low, high);
    vector_scale(mesh.bounding_centre, mesh.bounding_centre, 0.5f);
    // The radius is half the box diagonal: low (0,0,0) and high (2,2,1) give centre (1,1,0.5) and
    // radius 1.5.
    mesh.bounding_radius = distance(high, mesh.bounding_centre);
}
