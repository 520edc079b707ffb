#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine3d/scene_object.h"

// Tessellation limits: a patch needs two steps per side to make a triangle, and more than this many
// would only cost memory.
constexpr int32_t PATCH_MIN_STEPS = 2;
constexpr int32_t PATCH_MAX_STEPS = 100;

// One four-sided bicubic patch as the file lists it. Its control net, row by row (rows advance with v,
// columns with u): c0 e7 e6 c3 / e0 i0 i3 e5 / e1 i1 i2 e4 / c1 e2 e3 c2. Corners index the patch
// vertices, edges and interiors the handles, texture entries the texture vertices (-1: none).
struct patch_record {
    int32_t kind = 0;  // 0: four-sided, the only kind there is
    int32_t corners[4] = {};
    int32_t edges[8] = {};
    int32_t interior[4] = {};
    int32_t texture[4] = {-1, -1, -1, -1};
};

// A surface of bicubic Bezier patches whose vertices and handles can be animated one by one. Every
// frame the control points are moved to camera space, every patch is tessellated into a grid of
// u_steps x v_steps vertices with normals and texture coordinates, lit in camera space and filed like
// a mesh's faces, all with the object's material (default_material).
class patch_object final : public scene_object {
public:
    patch_object();
    load_failure prepare() override;
    void draw(draw_context& context, float t, const scene_camera& camera, omni_light* lights) override;
    load_failure link(scene_player& scene) override;

    // The whole steps the settings give, held to [PATCH_MIN_STEPS, PATCH_MAX_STEPS].
    int32_t columns() const;
    int32_t rows() const;

    float u_steps = 5.0f;  // patch script "u_steps"
    float v_steps = 5.0f;
    int32_t swap_normals = 0;  // 1: lit from the other side

    std::vector<vector3D> patch_vertices;  // object space
    std::vector<vector3D> handles;
    std::vector<vector_track> vertex_tracks;  // one per vertex; count -1 when not animated
    std::vector<vector_track> handle_tracks;
    std::vector<mapping_uv> texture_vertices;  // in texels x 65536 after preparation when textured
    std::vector<patch_record> patches;

private:
    struct light_view;
    template <bool LIT, bool ENV>
    void draw_faces(draw_context& context, const light_view& lv);
    template <bool NORMALS, bool TEXTURED>
    void tessellate();

    int32_t columns_ = 0;
    int32_t rows_ = 0;
    // Per frame: the control points (vertices, then handles) animated, in camera space with the
    // projection scales (for positions) and relative to the object's camera-space position (for normals).
    std::vector<vector3D> animated_;
    std::vector<vector3D> view_points_;
    std::vector<vector3D> view_normals_;
    std::vector<std::array<int32_t, 16>> nets_;  // per patch, indices into the control points
    // The cubic Bernstein polynomials and their derivatives at every column's u and every row's v.
    std::vector<std::array<float, 4>> basis_u_, slope_u_, basis_v_, slope_v_;
    float env_half_width_ = 0.0f;
    float env_half_height_ = 0.0f;
};
