/*
 * Turns a list of bicubic Bezier patches into a grid of triangles every frame and files them with
 * the object's one material. link runs first, falling back to the scene's built-in material,
 * checking the triangle count and reserving room for the faces. prepare then sizes the vertex,
 * normal, corner and face arrays, wires each face to its three grid entries by pointer, checks and
 * stores every patch's 16 control-point indices and tabulates the cubic weights. draw animates the
 * control points, moves them to camera space, has tessellate fill the grid and draw_faces cull,
 * project, shade and file each face. Faces point into vertices, normals and corners, so those
 * arrays must not be resized between prepare and draw.
 */
#include "engine3d/patch_object.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "engine3d/corner_light.h"
#include "engine3d/face_filing.h"
#include "engine3d/draw_context.h"
#include "engine3d/omni_light.h"
#include "engine3d/scene_camera.h"
#include "engine3d/scene_player.h"
#include "engine3d/vertex_projection.h"
#include "raster/rasterizer.h"

namespace {

// A face is kept only when its normal's dot with its first vertex's position is above this;
// degenerate faces, with a zero normal, always fail.
constexpr float BACKFACE_LIMIT = 1e-6f;
constexpr float PATCH_AMBIENT = 1000.0f;
// The most triangles one patch object may make: far beyond any scene, small enough for memory.
constexpr int64_t PATCH_MAX_TRIANGLES = int64_t{1} << 22;

// Truncates toward zero and clamps, e.g. 5.7 gives 5, 1.9 gives 2, 250 gives 100; the negated test
// also sends NaN to PATCH_MIN_STEPS.
int32_t whole_steps(float steps) {
    if (!(steps >= static_cast<float>(PATCH_MIN_STEPS))) return PATCH_MIN_STEPS;
    if (steps >= static_cast<float>(PATCH_MAX_STEPS)) return PATCH_MAX_STEPS;
    return static_cast<int32_t>(steps);
}

// The cubic Bernstein polynomials at s and their derivatives.
void cubic(float s, std::array<float, 4>& b, std::array<float, 4>& d) {
    // At s = 0 this gives b = {1, 0, 0, 0} and d = {-3, 3, 0, 0}; at s = 1, b = {0, 0, 0, 1} and d
    // = {0, 0, -3, 3}. The b weights always sum to 1 and the d weights to 0.
    const float w = 1.0f - s;
    b = {w * w * w, 3.0f * s * w * w, 3.0f * s * s * w, s * s * s};
    d = {-3.0f * w * w, 3.0f * w * (1.0f - 3.0f * s), 3.0f * s * (2.0f - 3.0f * s), 3.0f * s * s};
}

// A plain weighted sum with no normalising, so it gives a point on the curve only when w sums to
// 1; with derivative weights it gives a tangent.
inline vector3D blend(const std::array<float, 4>& w, const vector3D (&p)[4]) {
    return {w[0] * p[0].x + w[1] * p[1].x + w[2] * p[2].x + w[3] * p[3].x,
            w[0] * p[0].y + w[1] * p[1].y + w[2] * p[2].y + w[3] * p[3].y,
            w[0] * p[0].z + w[1] * p[1].z + w[2] * p[2].z + w[3] * p[3].z};
}

// Row r of a patch's net blended with the weights w, column by column.
inline void blend_rows(vector3D (&out)[4], const std::array<float, 4>& w, const std::vector<vector3D>& points,
                       const std::array<int32_t, 16>& net) {
    // net is row-major (entry 4·row + c), so each pass takes the four points of column c and
    // blends them along v. The four results are the control points of the u-curve at that v.
    for (int c = 0; c < 4; ++c) {
        const vector3D column[4] = {points[net[c]], points[net[4 + c]], points[net[8 + c]], points[net[12 + c]]};
        out[c] = blend(w, column);
    }
}

// Unit length, or zero where the surface has no direction (a collapsed edge).
inline void normalize_or_zero(vector3D& v) {
    // A zero vector, or a NaN length, fails the test and is left as it is.
    const float length2 = vector_dot(v, v);
    if (length2 > 0.0f) vector_scale(v, v, 1.0f / std::sqrt(length2));
}

}  // namespace

// What the lighting of one frame needs: the lights in camera space and how to undo the projection
// scales of the view positions.
struct patch_object::light_view {
    // The scene's light array, of count entries, whose object_position draw has already set to
    // camera space.
    const omni_light* lights;
    int count;
    // Reciprocals of the camera's px and py, used to turn the scaled view positions back into true
    // camera space before lighting.
    float inv_px, inv_py;
    float sign;  // 1: from the surface to the light; -1 with swap_normals
};

patch_object::patch_object() : scene_object(OBJECT_PATCH) {}

int32_t patch_object::columns() const { return whole_steps(u_steps); }

int32_t patch_object::rows() const { return whole_steps(v_steps); }

load_failure patch_object::link(scene_player& scene) {
    if (default_material == nullptr) default_material = scene.builtin_for_scene();
    // Computed in 64 bits so the product cannot overflow before the limit check. For example, 5 by
    // 5 steps on 3 patches gives 2·4·4·3 = 96. At 100 by 100 steps, 19602 triangles per patch, the
    // limit is passed at 214 patches, and any count that gets through fits the later 32-bit casts.
    const int64_t triangles = int64_t{2} * (columns() - 1) * (rows() - 1) * static_cast<int64_t>(patches.size());
    if (triangles > PATCH_MAX_TRIANGLES) {
        const std::string message = "patch_object: \"" + name + "\" would make " + std::to_string(triangles) +
                                    " triangles, more than " + std::to_string(PATCH_MAX_TRIANGLES);
        return {message};
    }
    // Transparent faces go through the scene's deferred list and are counted there. All others are
    // counted in the material's own face capacity.
    if (default_material->flags & MATERIAL_TRANSPARENT) {
        scene.deferred_reserve += static_cast<int32_t>(triangles);
    } else {
        default_material->face_capacity += static_cast<int32_t>(triangles);
    }
    return {};
}

load_failure patch_object::prepare() {
    // Cached so that every later size, index and weight table agrees, even if u_steps or v_steps
    // change after preparation.
    columns_ = columns();
    rows_ = rows();
    const size_t per_patch = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    const size_t faces_per_patch = 2 * static_cast<size_t>(columns_ - 1) * static_cast<size_t>(rows_ - 1);
    // Each patch owns a block of columns_·rows_ grid entries, stored row by row, so entry (r, k)
    // of patch p is at p·per_patch + r·columns_ + k.
    vertices.assign(patches.size() * per_patch, vertex3D{});
    normals.assign(vertices.size(), vector3D{0.0f, 0.0f, 0.0f});
    corners.assign(vertices.size(), corner3D{});
    faces.assign(patches.size() * faces_per_patch, face3D{});

    material* m = default_material;
    if (m != nullptr) {
        // A material failure returns before any face is wired.
        if (load_failure failure = prepare_material(*m); failure.failed()) return failure;
        if ((m->flags & MATERIAL_TEXTURED) && m->texture != nullptr) {
            // Scales the texture vertices in place to texels in 16.16 fixed point, e.g. u = 0.5 on
            // a 256-wide texture becomes 128·65536.
            const float w = static_cast<float>(m->texture->width) * 65536.0f;
            const float h = static_cast<float>(m->texture->height) * 65536.0f;
            for (mapping_uv& t : texture_vertices) {
                t.u *= w;
                t.v *= h;
            }
        }
    }

    // The grid's triangles never change: each pair of rows a, b gives (a[k], a[k+1], b[k+1]) and
    // (b[k+1], b[k], a[k]) for every column k.
    size_t fi = 0;
    for (size_t p = 0; p < patches.size(); ++p) {
        const size_t base = p * per_patch;
        for (int32_t r = 1; r < rows_; ++r) {
            const size_t a = base + static_cast<size_t>(r - 1) * columns_;
            const size_t b = base + static_cast<size_t>(r) * columns_;
            for (int32_t k = 0; k + 1 < columns_; ++k) {
                // With columns_ = 3 and base 0, rows a = 0 and b = 3 give (0, 1, 4) and (4, 3, 0)
                // for k = 0. Both triangles wind the same way, so backface culling treats the quad
                // as one surface.
                const size_t tris[2][3] = {{a + k, a + k + 1, b + k + 1}, {b + k + 1, b + k, a + k}};
                for (const auto& tri : tris) {
                    face3D& f = faces[fi++];
                    f.mat = m;
                    for (int c = 0; c < 3; ++c) {
                        f.vertices[c] = &vertices[tri[c]];
                        f.normals[c] = &normals[tri[c]];
                        f.corners[c] = &corners[tri[c]];
                    }
                }
            }
        }
    }

    // Indices in a net address animated_, which holds the patch vertices and then the handles.
    // That is why every edge and interior index is offset by nv.
    const int32_t nv = static_cast<int32_t>(patch_vertices.size());
    const int32_t nh = static_cast<int32_t>(handles.size());
    nets_.assign(patches.size(), {});
    for (size_t p = 0; p < patches.size(); ++p) {
        const patch_record& r = patches[p];
        const int32_t* c = r.corners;
        const int32_t* e = r.edges;
        const int32_t* i = r.interior;
        // Vertices are the control points from 0, handles follow them.
        const int32_t net[16] = {c[0],      e[7] + nv, e[6] + nv, c[3],      e[0] + nv, i[0] + nv, i[3] + nv, e[5] + nv,
                                 e[1] + nv, i[1] + nv, i[2] + nv, e[4] + nv, c[1],      e[2] + nv, e[3] + nv, c[2]};
        // The check runs on the file's raw indices before anything is kept. On failure, nets_
        // holds only the patches checked so far, and prepare stops before building the weight
        // tables.
        const bool corners_ok = c[0] >= 0 && c[0] < nv && c[1] >= 0 && c[1] < nv && c[2] >= 0 && c[2] < nv && c[3] >= 0 && c[3] < nv;
        bool handles_ok = true;
        for (int32_t h : r.edges) handles_ok = handles_ok && h >= 0 && h < nh;
        for (int32_t h : r.interior) handles_ok = handles_ok && h >= 0 && h < nh;
        if (!corners_ok || !handles_ok) {
            const std::string message = "patch_object: patch " + std::to_string(p) + " of \"" + name +
                                        "\" names a vertex or handle it does not have";
            return {message};
        }
        std::copy(std::begin(net), std::end(net), nets_[p].begin());
    }

    basis_u_.resize(static_cast<size_t>(columns_));
    slope_u_.resize(static_cast<size_t>(columns_));
    basis_v_.resize(static_cast<size_t>(rows_));
    slope_v_.resize(static_cast<size_t>(rows_));
    // columns_ and rows_ are at least 2, so neither step divides by zero. For example, columns_ =
    // 5 puts the columns at u = 0, 0.25, 0.5, 0.75 and 1.
    const float du = 1.0f / static_cast<float>(columns_ - 1);
    const float dv = 1.0f / static_cast<float>(rows_ - 1);
    for (int32_t k = 0; k < columns_; ++k) cubic(static_cast<float>(k) * du, basis_u_[k], slope_u_[k]);
    for (int32_t r = 0; r < rows_; ++r) cubic(static_cast<float>(r) * dv, basis_v_[r], slope_v_[r]);

    // These start as the rest positions; draw overwrites only the entries whose track has keys, so
    // the others stay at rest.
    animated_ = patch_vertices;
    animated_.insert(animated_.end(), handles.begin(), handles.end());
    view_points_.assign(animated_.size(), vector3D{});
    view_normals_.assign(animated_.size(), vector3D{});

    prepare_tracks();
    for (vector_track& track : vertex_tracks) track.prepare();
    for (vector_track& track : handle_tracks) track.prepare();
    return {};
}

void patch_object::draw(draw_context& context, float t, const scene_camera& camera, omni_light* lights) {
    // Done first so that world and position hold frame t before they feed the view matrices.
    update_transform(t);
    const material* m = default_material;
    if (m == nullptr || faces.empty()) return;
    const bool textured = (m->flags & MATERIAL_TEXTURED) != 0;
    const bool lit = (m->flags & MATERIAL_LIT) != 0;
    const bool env = (m->flags & MATERIAL_ENVMAPPED) != 0;
    // With no texture, lighting or environment map there is nothing to draw.
    if (!textured && !lit && !env) return;

    vector3D origin;
    matrix_transform_point(origin, camera.view, position);
    matrix3D to_view;
    matrix_multiply(to_view, camera.view, world);
    matrix3D projection = to_view;
    // Scaling the first two rows bakes the camera's px and py into the x and y of the positions. z
    // is left as it is.
    for (int c = 0; c < 4; ++c) {
        projection.m[c] *= camera.px;
        projection.m[4 + c] *= camera.py;
    }
    // The lights' camera-space positions are written into their object_position fields, which the
    // lighting in draw_faces then reads.
    for (int i = 0; i < light_count; ++i) matrix_transform_point(lights[i].object_position, camera.view, lights[i].position);

    const size_t nv = patch_vertices.size();
    for (size_t i = 0; i < animated_.size(); ++i) {
        // This assumes one track for every patch vertex and one for every handle, in the order of
        // animated_.
        const vector_track& track = i < nv ? vertex_tracks[i] : handle_tracks[i - nv];
        if (track.count > 0) track.evaluate(t, animated_[i]);
        matrix_transform_point(view_points_[i], projection, animated_[i]);
        // Normals are taken from these unscaled camera-space points. Tangents built from the
        // px/py-scaled positions would point the wrong way.
        matrix_transform_point(view_normals_[i], to_view, animated_[i]);
        vector_subtract(view_normals_[i], view_normals_[i], origin);
    }

    const bool normals_needed = lit || env;
    if (normals_needed && textured) {
        tessellate<true, true>();
    } else if (normals_needed) {
        tessellate<true, false>();
    } else {
        // Reached only with neither lighting nor an environment map, so after the early return the
        // material must be textured.
        tessellate<false, true>();
    }

    env_half_width_ = 0.0f;
    env_half_height_ = 0.0f;
    if (env && m->envmap != nullptr) {
        // Half the environment map's size in 16.16 fixed point (32768 is 65536 / 2). It is reset
        // to zero whenever there is no map.
        env_half_width_ = static_cast<float>(m->envmap->width) * 32768.0f;
        env_half_height_ = static_cast<float>(m->envmap->height) * 32768.0f;
    }
    // Any swap_normals value other than 1 lights from the surface side.
    const light_view lv{lights, light_count, 1.0f / camera.px, 1.0f / camera.py, swap_normals == 1 ? -1.0f : 1.0f};
    if (lit && env) {
        draw_faces<true, true>(context, lv);
    } else if (lit) {
        draw_faces<true, false>(context, lv);
    } else if (env) {
        draw_faces<false, true>(context, lv);
    } else {
        draw_faces<false, false>(context, lv);
    }
}

template <bool NORMALS, bool TEXTURED>
void patch_object::tessellate() {
    const size_t per_patch = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    const float dv = 1.0f / static_cast<float>(rows_ - 1);
    const float du = 1.0f / static_cast<float>(columns_ - 1);
    const int32_t nt = static_cast<int32_t>(texture_vertices.size());
    for (size_t p = 0; p < patches.size(); ++p) {
        const std::array<int32_t, 16>& net = nets_[p];
        // Texture indices that are -1 or out of range leave that corner at zero.
        mapping_uv tex[4] = {};
        for (int c = 0; c < 4; ++c) {
            const int32_t ti = patches[p].texture[c];
            if (ti >= 0 && ti < nt) tex[c] = texture_vertices[static_cast<size_t>(ti)];
        }
        vertex3D* grid = &vertices[p * per_patch];
        vector3D* grid_normals = &normals[p * per_patch];
        corner3D* grid_corners = &corners[p * per_patch];
        for (int32_t r = 0; r < rows_; ++r) {
            vector3D points[4];
            // These are the four u-control points of the position curve at row r's v.
            blend_rows(points, basis_v_[r], view_points_, net);
            // For the normals: the columns at v, and their slopes along v.
            vector3D along_v[4] = {};
            vector3D across_v[4] = {};
            if constexpr (NORMALS) {
                blend_rows(along_v, basis_v_[r], view_normals_, net);
                // along_v are the u-control points at v for the normal, and across_v the same
                // points weighted by the v-derivative. Blending them across u gives the two
                // surface tangents.
                blend_rows(across_v, slope_v_[r], view_normals_, net);
            }
            const float v = static_cast<float>(r) * dv;
            // Texture coordinates are bilinear between the patch's four corner entries, not taken
            // from the Bezier surface. c0 (tex[0]) is at u = 0, v = 0, c1 at v = 1, c3 at u = 1
            // and c2 at both ones. For example, u = 0.5, v = 0 lands halfway between tex[0] and
            // tex[3].
            const mapping_uv left{(1.0f - v) * tex[0].u + v * tex[1].u, (1.0f - v) * tex[0].v + v * tex[1].v};
            const mapping_uv right{(1.0f - v) * tex[3].u + v * tex[2].u, (1.0f - v) * tex[3].v + v * tex[2].v};
            for (int32_t k = 0; k < columns_; ++k) {
                const size_t i = static_cast<size_t>(r) * columns_ + k;
                grid[i].view = blend(basis_u_[k], points);
                if constexpr (NORMALS) {
                    const vector3D tangent_u = blend(slope_u_[k], along_v);
                    const vector3D tangent_v = blend(basis_u_[k], across_v);
                    // The cross product of the tangent along u with the tangent along v. Where an
                    // edge of control points collapses, one tangent is zero and the normal stays
                    // zero.
                    vector_cross(grid_normals[i], tangent_u, tangent_v);
                    normalize_or_zero(grid_normals[i]);
                }
                if constexpr (TEXTURED) {
                    const float u = static_cast<float>(k) * du;
                    grid_corners[i].u = (1.0f - u) * left.u + u * right.u;
                    grid_corners[i].v = (1.0f - u) * left.v + u * right.v;
                }
            }
        }
    }
}

template <bool LIT, bool ENV>
void patch_object::draw_faces(draw_context& context, const light_view& lv) {
    const material& m = *default_material;
    for (face3D& f : faces) {
        if (!m.doubleface) {
            const vector3D& a = f.vertices[0]->view;
            vector3D ab;
            vector3D cb;
            vector_subtract(ab, a, f.vertices[1]->view);
            vector_subtract(cb, f.vertices[2]->view, f.vertices[1]->view);
            // The face normal is built from the projected positions, so the cull test uses the
            // same space the face is drawn in.
            vector_cross(f.normal, ab, cb);
            normalize_or_zero(f.normal);
            if (!(vector_dot(f.normal, a) > BACKFACE_LIMIT)) continue;
        }
        for (int k = 0; k < 3; ++k) {
            vertex3D& v = *f.vertices[k];
            // A vertex is shared by up to six faces. Once its stamp has reached the frame's stamp,
            // it is neither projected nor shaded again. A vertex that only culled faces use is
            // never projected.
            if (v.stamp >= context.frame_stamp) continue;
            project_view(context, v);
            corner3D& c = *f.corners[k];
            copy_screen(c, v);
            const vector3D& n = *f.normals[k];
            if constexpr (ENV) {
                // Maps the normal's x and y from [-1, 1] into the map. For a 64-texel-wide map,
                // half = 2097152, so n.x = 1 gives 4194303 and n.x = -1 gives 1, both inside
                // 64·65536.
                c.env_u = env_half_width_ + (env_half_width_ - 1.0f) * n.x;
                c.env_v = env_half_height_ + (env_half_height_ - 1.0f) * n.y;
            }
            if constexpr (LIT) {
                // Undoes the projection scales so that the light direction is measured in true
                // camera space.
                const vector3D at{v.view.x * lv.inv_px, v.view.y * lv.inv_py, v.view.z};
                float red = PATCH_AMBIENT;
                float green = PATCH_AMBIENT;
                float blue = PATCH_AMBIENT;
                for (int i = 0; i < lv.count; ++i) {
                    const vector3D& l = lv.lights[i].object_position;
                    // The vector from the surface to the light, reversed when swap_normals turns
                    // the lit side over.
                    const vector3D to{lv.sign * (l.x - at.x), lv.sign * (l.y - at.y), lv.sign * (l.z - at.z)};
                    add_omni_light(red, green, blue, n, to, lv.lights[i]);
                }
                set_corner_colour(c, red, green, blue);
            }
        }
        // Filed only after all three corners have their screen position, texture, environment and
        // colour values for this frame.
        file_face(context, &f);
    }
}
