// One-time preparation of a mesh's geometry: bounds, face data, mapping coordinates, normals with
// smoothing groups, and the split of the faces into the four drawing classes.
#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <utility>

#include "engine3d/modifier.h"
#include "engine3d/scene_object.h"

namespace {

constexpr float NORMAL_MERGE = 0.0001f;

float distance(const vector3D& a, const vector3D& b) {
    vector3D d;
    vector_subtract(d, a, b);
    return vector_length(d);
}

// Order by material: faces of later materials first. The exchange sort is kept for the order it
// gives among faces of one material; an already ordered list (the common case) is left alone.
void order_by_material(std::vector<face3D>& faces, std::vector<uint32_t>& masks) {
    const std::less<const material*> before;
    const size_t n = faces.size();
    bool ordered = true;
    for (size_t i = 1; i < n && ordered; ++i) ordered = !before(faces[i - 1].mat, faces[i].mat);
    if (ordered) return;
    for (size_t i = 0; i + 1 < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            if (before(faces[i].mat, faces[j].mat)) {
                std::swap(faces[i], faces[j]);
                if (masks.size() == n) std::swap(masks[i], masks[j]);
            }
        }
    }
}

// Whole-number shift that makes every coordinate non-negative, then the sign flip that marks the
// values as not yet converted to texels.
void shift_mapping(std::vector<mapping_uv>& mapping) {
    float mu = 1e10f;
    float mv = 1e10f;
    for (const mapping_uv& m : mapping) {
        mu = std::min(mu, m.u);
        mv = std::min(mv, m.v);
    }
    const float eu = mu >= 0.0f ? 0.0f : std::floor(mu);
    const float ev = mv >= 0.0f ? 0.0f : std::floor(mv);
    for (mapping_uv& m : mapping) {
        m.u = -(m.u - eu);
        m.v = -(m.v - ev);
    }
}

bool has_mapping(const face3D& f, const std::vector<mapping_uv>& mapping) {
    for (int32_t index : f.mapping) {
        if (index < 0 || index >= static_cast<int32_t>(mapping.size())) return false;
    }
    return true;
}

int32_t vertex_index(const scene_object& o, const vertex3D* v) { return static_cast<int32_t>(v - o.vertices.data()); }

// A face that names a vertex twice is listed once for it.
bool repeats_earlier(const face3D& f, int k) {
    return (k > 0 && f.vertices[k] == f.vertices[0]) || (k > 1 && f.vertices[k] == f.vertices[1]);
}

// Faces per vertex, in face order, as one flat table with a start offset per vertex.
struct vertex_faces {
    std::vector<int32_t> start;
    std::vector<int32_t> faces;
};

vertex_faces faces_of_vertices(const scene_object& o) {
    vertex_faces vf;
    const size_t nv = o.vertices.size();
    vf.start.assign(nv + 1, 0);
    for (const face3D& f : o.faces) {
        for (int k = 0; k < 3; ++k) {
            if (repeats_earlier(f, k)) continue;
            ++vf.start[vertex_index(o, f.vertices[k]) + 1];
        }
    }
    for (size_t i = 0; i < nv; ++i) vf.start[i + 1] += vf.start[i];
    vf.faces.resize(vf.start[nv]);
    std::vector<int32_t> fill(vf.start.begin(), vf.start.end() - 1);
    for (size_t fi = 0; fi < o.faces.size(); ++fi) {
        const face3D& f = o.faces[fi];
        for (int k = 0; k < 3; ++k) {
            if (repeats_earlier(f, k)) continue;
            vf.faces[fill[vertex_index(o, f.vertices[k])]++] = static_cast<int32_t>(fi);
        }
    }
    return vf;
}

void normalize_unless_zero(vector3D& v) {
    if (v.x != 0.0f || v.y != 0.0f || v.z != 0.0f) vector_normalize(v);
}

// One corner and one normal per vertex, for meshes whose vertices move every frame.
void shared_normals(scene_object& o) {
    const size_t nv = o.vertices.size();
    o.corners.assign(nv, corner3D{});
    o.normals.assign(nv, vector3D{0.0f, 0.0f, 0.0f});
    for (face3D& f : o.faces) {
        const bool mapped = has_mapping(f, o.mapping);
        for (int k = 0; k < 3; ++k) {
            const int32_t vi = vertex_index(o, f.vertices[k]);
            f.corners[k] = &o.corners[vi];
            f.normals[k] = &o.normals[vi];
            if (mapped) {
                o.corners[vi].u = o.mapping[f.mapping[k]].u;
                o.corners[vi].v = o.mapping[f.mapping[k]].v;
            }
        }
    }
    for (const face3D& f : o.faces) {
        // A face naming one vertex twice adds its normal once per corner, as the corners do.
        for (int k = 0; k < 3; ++k) vector_add(*f.normals[k], *f.normals[k], f.normal);
    }
    for (vector3D& n : o.normals) normalize_unless_zero(n);
}

// The normals of a mesh as they are stored, with a grid over their components so that finding the
// ones within NORMAL_MERGE of a new normal looks at 27 cells instead of every stored normal. A cell is
// twice the tolerance wide, so two normals closer than the tolerance are in the same or adjacent cells.
class normal_store {
public:
    // The closest stored normal within NORMAL_MERGE in every component (the earliest on equal
    // distance); else n becomes a new entry.
    int32_t merge(const vector3D& n) {
        int32_t cell[3];
        const bool placed = cell_of(n, cell);
        int32_t best = -1;
        float best_diff = NORMAL_MERGE;
        if (placed) {
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dz = -1; dz <= 1; ++dz) {
                        const auto it = cells_.find(key(cell[0] + dx, cell[1] + dy, cell[2] + dz));
                        if (it == cells_.end()) continue;
                        for (int32_t i : it->second) consider(i, n, best, best_diff);
                    }
                }
            }
        }
        if (best >= 0) return best;
        const auto index = static_cast<int32_t>(normals.size());
        normals.push_back(n);
        if (placed) cells_[key(cell[0], cell[1], cell[2])].push_back(index);
        return index;
    }

    std::vector<vector3D> normals;

private:
    static constexpr float CELLS_PER_UNIT = 0.5f / NORMAL_MERGE;

    // False for a normal that is not finite: it can match nothing, so it goes unplaced.
    static bool cell_of(const vector3D& n, int32_t (&cell)[3]) {
        const float c[3] = {n.x, n.y, n.z};
        for (int i = 0; i < 3; ++i) {
            if (!(std::fabs(c[i]) <= 2.0f)) return false;
            cell[i] = static_cast<int32_t>(std::floor(c[i] * CELLS_PER_UNIT));
        }
        return true;
    }
    static uint64_t key(int32_t x, int32_t y, int32_t z) {
        const auto part = [](int32_t v) { return static_cast<uint64_t>(static_cast<uint32_t>(v) & 0x1FFFFFu); };
        return part(x) << 42 | part(y) << 21 | part(z);
    }
    void consider(int32_t i, const vector3D& n, int32_t& best, float& best_diff) const {
        const vector3D& s = normals[i];
        const float diff = std::max({std::fabs(s.x - n.x), std::fabs(s.y - n.y), std::fabs(s.z - n.z)});
        if (diff < best_diff || (diff == best_diff && best >= 0 && i < best)) {
            best_diff = diff;
            best = i;
        }
    }

    std::unordered_map<uint64_t, std::vector<int32_t>> cells_;
};

// Three corners per face; corner normals from the smoothing groups of the faces around each vertex.
void faceted_normals(scene_object& o) {
    const size_t nf = o.faces.size();
    o.corners.assign(3 * nf, corner3D{});
    for (size_t fi = 0; fi < nf; ++fi) {
        face3D& f = o.faces[fi];
        const bool mapped = has_mapping(f, o.mapping);
        for (int k = 0; k < 3; ++k) {
            corner3D& c = o.corners[3 * fi + k];
            f.corners[k] = &c;
            if (!mapped) continue;
            c.u = o.mapping[f.mapping[k]].u;
            c.v = o.mapping[f.mapping[k]].v;
            if (f.mat != nullptr) {
                c.u *= f.mat->u_tile;
                c.v *= f.mat->v_tile;
            }
        }
    }

    const vertex_faces vf = faces_of_vertices(o);
    std::vector<uint32_t> masks = o.smoothing_groups;
    masks.resize(nf, 0);
    std::vector<int32_t> corner_normal(3 * nf, -1);
    normal_store stored;
    std::vector<int32_t> remaining;
    std::vector<int32_t> group;
    for (size_t vi = 0; vi < o.vertices.size(); ++vi) {
        remaining.assign(vf.faces.begin() + vf.start[vi], vf.faces.begin() + vf.start[vi + 1]);
        while (!remaining.empty()) {
            const uint32_t mask = masks[remaining.front()];
            group.assign(1, remaining.front());
            size_t kept = 0;
            for (size_t i = 1; i < remaining.size(); ++i) {
                if (masks[remaining[i]] & mask) {
                    group.push_back(remaining[i]);
                } else {
                    remaining[kept++] = remaining[i];
                }
            }
            remaining.resize(kept);

            vector3D sum{0.0f, 0.0f, 0.0f};
            for (int32_t fi : group) vector_add(sum, sum, o.faces[fi].normal);
            normalize_unless_zero(sum);
            const int32_t n = stored.merge(sum);
            for (int32_t fi : group) {
                for (int k = 0; k < 3; ++k) {
                    if (o.faces[fi].vertices[k] == &o.vertices[vi]) corner_normal[3 * fi + k] = n;
                }
            }
        }
    }
    o.normals = std::move(stored.normals);
    for (size_t fi = 0; fi < nf; ++fi) {
        for (int k = 0; k < 3; ++k) o.faces[fi].normals[k] = &o.normals[corner_normal[3 * fi + k]];
    }
}

// Texel scale for the still-negative (unconverted) coordinates of textured faces.
void convert_to_texels(std::vector<face3D>& faces) {
    for (face3D& f : faces) {
        if (f.mat == nullptr || f.mat->texture == nullptr) continue;
        const float w = static_cast<float>(f.mat->texture->width) * 65536.0f;
        const float h = static_cast<float>(f.mat->texture->height) * 65536.0f;
        for (corner3D* c : f.corners) {
            if (c->u < 0.0f) c->u = -c->u * w;
            if (c->v < 0.0f) c->v = -c->v * h;
        }
    }
}

void split_classes(scene_object& o) {
    std::vector<face3D> plain;
    for (face3D& f : o.faces) {
        const int32_t flags = f.mat != nullptr ? f.mat->flags : 0;
        const bool lit = flags & MATERIAL_LIT;
        const bool env = flags & MATERIAL_ENVMAPPED;
        if (lit && env) {
            o.lit_env_faces.push_back(f);
        } else if (lit) {
            o.lit_faces.push_back(f);
        } else if (env) {
            o.env_faces.push_back(f);
        } else {
            plain.push_back(f);
        }
    }
    o.faces = std::move(plain);
}

}  // namespace

load_failure scene_object::prepare_geometry() {
    box_min = {1e10f, 1e10f, 1e10f};
    box_max = {-1e10f, -1e10f, -1e10f};
    for (const vertex3D& v : vertices) {
        box_min = {std::min(box_min.x, v.position.x), std::min(box_min.y, v.position.y),
                   std::min(box_min.z, v.position.z)};
        box_max = {std::max(box_max.x, v.position.x), std::max(box_max.y, v.position.y),
                   std::max(box_max.z, v.position.z)};
    }

    // The file lists modifiers in the order opposite to their application.
    std::reverse(modifiers, modifiers + modifier_count);
    for (int32_t i = 0; i < modifier_count; ++i) {
        modifiers[i]->prepare();
        modifiers[i]->box_min = box_min;
        modifiers[i]->box_max = box_max;
    }

    bounding_centre = {0.0f, 0.0f, 0.0f};
    bounding_radius = -1.0f;
    if (!vertices.empty()) {
        for (const vertex3D& v : vertices) vector_add(bounding_centre, bounding_centre, v.position);
        vector_scale(bounding_centre, bounding_centre, 1.0f / static_cast<float>(vertices.size()));
        for (const vertex3D& v : vertices) {
            bounding_radius = std::max(bounding_radius, distance(v.position, bounding_centre));
        }
    }

    for (face3D& f : faces) {
        if (f.vertices[0] == nullptr || f.vertices[1] == nullptr || f.vertices[2] == nullptr) {
            return {"Lod error, NULL vertex reference"};
        }
        const vector3D& a = f.vertices[0]->position;
        const vector3D& b = f.vertices[1]->position;
        const vector3D& c = f.vertices[2]->position;
        vector3D ab;
        vector3D cb;
        vector_subtract(ab, a, b);
        vector_subtract(cb, c, b);
        vector_cross(f.normal, ab, cb);
        normalize_unless_zero(f.normal);
        vector3D sum;
        vector_add(sum, a, b);
        vector_add(sum, sum, c);
        vector_scale(f.centre, sum, 0.33333334f);
        f.radius = std::max({distance(f.centre, a), distance(f.centre, b), distance(f.centre, c)});
    }
    order_by_material(faces, smoothing_groups);

    shift_mapping(mapping);
    if (modifier_count > 0 || has_skin()) {
        shared_normals(*this);
    } else {
        faceted_normals(*this);
    }
    for (vertex3D& v : vertices) v.stamp = 0;
    convert_to_texels(faces);

    mapping.clear();
    mapping.shrink_to_fit();
    smoothing_groups.clear();
    smoothing_groups.shrink_to_fit();
    split_classes(*this);
    return {};
}
