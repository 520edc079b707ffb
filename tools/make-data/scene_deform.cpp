// The deforming things of the night fair, in the file's z-up axes. Modifiers are written in file order;
// the engine applies the last one first.
#include "scene_deform.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "formats/q3d_deform_records.h"
#include "scene_mesh.h"

namespace {

constexpr float pi = std::numbers::pi_v<float>;

q3d_float_key fkey(int32_t frame, float value) {
    q3d_float_key k;
    k.frame = frame;
    k.value = value;
    return k;
}

// Keys at n + 1 equal steps over the animation with the given values (the last should repeat the first).
std::vector<q3d_float_key> swing(int32_t last_frame, std::initializer_list<float> values) {
    std::vector<q3d_float_key> keys;
    const int n = static_cast<int>(values.size()) - 1;
    int i = 0;
    for (float v : values) keys.push_back(fkey(static_cast<int32_t>(std::lround(static_cast<double>(last_frame) * i++ / n)), v));
    return keys;
}

void write_mesh(q3d_writer& w, const char* name, scene_material m, q3d_vec position, const scene_mesh& mesh) {
    w.mesh_object(name, "", m.name, position, {});
    w.mesh_vertices(name, mesh.points);
    w.mesh_faces(name, mesh.faces);
    w.texture_vertices(name, mesh.uvs);
    w.texture_faces(name, mesh.mapping);
}

// A streamer along +x from its root at the origin: `length` long, `root` high at the root narrowing to
// a third of that at the tip, in `segments` sections of two rows each.
scene_mesh streamer(float length, float root, int segments, int32_t material) {
    scene_mesh m;
    for (int i = 0; i <= segments; ++i) {
        const float along = static_cast<float>(i) / static_cast<float>(segments);
        const float half = 0.5f * root * (1.0f - 0.66f * along);
        for (int j = 0; j < 3; ++j) {
            m.add_point({length * along, 0.0f, half * static_cast<float>(j - 1)});
            m.add_uv(3.0f * along, 0.5f * static_cast<float>(j));
        }
    }
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < 2; ++j) {
            const int32_t a = 3 * i + j, b = a + 3;
            m.add_triangle(a, b, b + 1, a, b, b + 1, material, 1);
            m.add_triangle(b + 1, a + 1, a, b + 1, a + 1, a, material, 1);
        }
    return m;
}

// An inflatable dancer: a tube in rings 6 units apart, a swollen head, a rounded top. Deformed meshes
// draw both sides of every face, so the tube stays slim and coarse.
scene_mesh dancer(int32_t material) {
    std::vector<profile_point> profile;
    for (int i = 0; i <= 9; ++i) {
        const float z = 6.0f * static_cast<float>(i);
        const float r = i < 8 ? 5.0f + (i == 0 ? 1.5f : 0.0f) : 7.0f - 2.0f * static_cast<float>(i - 8);
        profile.push_back({r, z, z / 58.0f});
    }
    profile.push_back({0.0f, 58.0f, 1.0f});
    return lathe(profile, 9, 2.0f, material);
}

void write_streamer(q3d_writer& w, const deform_materials& m, int32_t last) {
    // From the big top's pole, blowing east: it twists back and forth along its length and flutters.
    write_mesh(w, "streamer", m.streamer, {216.5f, 235, 170}, streamer(110.0f, 26.0f, 22, m.streamer.id));
    w.twist("streamer", {.angle = 0, .bias = 0, .axis = 0, .upper_limit = 0, .lower_limit = 0, .limit_on = 0, .centre = {}});
    w.modifier_float_track(Q3D_TWIST_ANGLE_TRACK, "streamer", 0, Q3D_KEYS_TCB,
                           swing(last, {-70, 80, -50, 95, -60, 70, -70}));
    w.noise("streamer", {.seed = 3, .scale = 40, .fractal = 0, .roughness = 0, .iterations = 6, .animate = 1,
                         .frequency = 1.0f, .phase = 0, .strength = {0, 9, 6}, .centre = {}});
}

void write_dancers(q3d_writer& w, const deform_materials& m, int32_t last) {
    struct place {
        const char* name;
        q3d_vec at;
        float lean;  // degrees of the first bend
    };
    const place places[] = {{"dancer1", {-128, -92, 0}, 55}, {"dancer2", {134, -74, 0}, -45}};
    for (const place& p : places) {
        write_mesh(w, p.name, m.dancer, p.at, dancer(m.dancer.id));
        // Bend over, straighten, bend the other way while the direction sweeps round; the tube swells
        // and thins as it goes and its top twists against its foot.
        w.bend(p.name, {.angle = 0, .direction = 0, .axis = 2, .upper_limit = 0, .lower_limit = 0, .limit_on = 0, .centre = {}});
        w.modifier_float_track(Q3D_BEND_ANGLE_TRACK, p.name, 0, Q3D_KEYS_TCB,
                               swing(last, {0, p.lean, -0.6f * p.lean, 1.1f * p.lean, -0.8f * p.lean, 0.9f * p.lean, 0}));
        w.modifier_float_track(Q3D_BEND_DIRECTION_TRACK, p.name, 0, Q3D_KEYS_TCB,
                               swing(last, {0, 120, 240, 360, 480, 600, 720}));
        w.taper(p.name, {.amount = 0, .curve = 0.5f, .primary_axis = 2, .effect_axis = 2, .symmetry = 0, .upper_limit = 0,
                         .lower_limit = 0, .limit_on = 0, .centre = {}});
        w.modifier_float_track(Q3D_TAPER_AMOUNT_TRACK, p.name, 1, Q3D_KEYS_TCB,
                               swing(last, {0, 0.4f, -0.25f, 0.35f, -0.2f, 0.3f, 0}));
        w.twist(p.name, {.angle = 0, .bias = 0, .axis = 2, .upper_limit = 0, .lower_limit = 0, .limit_on = 0, .centre = {}});
        w.modifier_float_track(Q3D_TWIST_ANGLE_TRACK, p.name, 2, Q3D_KEYS_TCB,
                               swing(last, {0, 100, -80, 120, -60, 90, 0}));
    }
}

// The sail: 2 x 2 patches over a 7 x 7 control grid, x across 120 units, y across 76, its corners
// alternately high and low. Every point off the rim billows with a wave that crosses the sail.
constexpr int GRID = 7;
constexpr float SAIL_W = 120.0f, SAIL_D = 76.0f;
constexpr float corner_height[4] = {70.0f, 108.0f, 70.0f, 108.0f};  // (-x,-y), (+x,-y), (+x,+y), (-x,+y)

constexpr q3d_vec SAIL_AT{170, 40, 0};

// A grid point in world space (the patch object has no transform of its own).
q3d_vec sail_point(int r, int c, float billow) {
    const float u = static_cast<float>(c) / (GRID - 1), v = static_cast<float>(r) / (GRID - 1);
    const float z = (1 - u) * (1 - v) * corner_height[0] + u * (1 - v) * corner_height[1] + u * v * corner_height[2] +
                    (1 - u) * v * corner_height[3];
    return {SAIL_AT.x + SAIL_W * (u - 0.5f), SAIL_AT.y + SAIL_D * (v - 0.5f),
            z + billow * std::sin(pi * u) * std::sin(pi * v)};
}

void write_sail(q3d_writer& w, const deform_materials& m, int32_t last) {
    // Grid points on patch corners are the patch vertices, the others handles.
    int32_t index[GRID][GRID];
    q3d_patch sail;
    for (int r = 0; r < GRID; ++r)
        for (int c = 0; c < GRID; ++c) {
            const bool vertex = r % 3 == 0 && c % 3 == 0;
            std::vector<q3d_vec>& list = vertex ? sail.vertices : sail.handles;
            index[r][c] = static_cast<int32_t>(list.size());
            list.push_back(sail_point(r, c, 0.0f));
            if (vertex) sail.texture_vertices.push_back({static_cast<float>(c) / 3.0f, static_cast<float>(r) / 3.0f});
        }
    for (int pr = 0; pr < 2; ++pr)
        for (int pc = 0; pc < 2; ++pc) {
            const int r0 = 3 * pr, c0 = 3 * pc;
            auto at_net = [&](int r, int c) { return index[r0 + r][c0 + c]; };
            q3d_patch_record rec;
            const int corner[4][2] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};
            for (int k = 0; k < 4; ++k) {
                rec.corners[k] = at_net(corner[k][0], corner[k][1]);
                rec.texture[k] = (r0 + corner[k][0]) / 3 * 3 + (c0 + corner[k][1]) / 3;
            }
            const int edge[8][2] = {{1, 0}, {2, 0}, {3, 1}, {3, 2}, {2, 3}, {1, 3}, {0, 2}, {0, 1}};
            for (int k = 0; k < 8; ++k) rec.edges[k] = at_net(edge[k][0], edge[k][1]);
            const int inner[4][2] = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};
            for (int k = 0; k < 4; ++k) rec.interior[k] = at_net(inner[k][0], inner[k][1]);
            sail.patches.push_back(rec);
        }
    w.patch_object("sail", "", m.sail.name, sail);
    for (int r = 1; r + 1 < GRID; ++r)
        for (int c = 1; c + 1 < GRID; ++c) {
            std::vector<q3d_vector_key> keys;
            for (int k = 0; k <= 6; ++k) {
                const float phase = 2.0f * pi * static_cast<float>(k) / 6.0f - 0.9f * static_cast<float>(c);
                q3d_vector_key key;
                key.frame = static_cast<int32_t>(std::lround(static_cast<double>(last) * k / 6));
                key.value = sail_point(r, c, 16.0f * std::sin(phase));
                keys.push_back(key);
            }
            const bool vertex = r % 3 == 0 && c % 3 == 0;
            w.patch_track(vertex ? Q3D_PATCH_VERTEX_TRACK : Q3D_PATCH_HANDLE_TRACK, "sail", index[r][c], Q3D_KEYS_TCB, keys);
        }
    // A pole under each corner.
    scene_mesh poles;
    for (int k = 0; k < 4; ++k) {
        const q3d_vec top = sail_point(k < 2 ? 0 : GRID - 1, k == 0 || k == 3 ? 0 : GRID - 1, 0.0f);
        scene_mesh pole = lathe({{1.6f, 0, 0}, {1.6f, top.z + 4.0f, 1}, {0, top.z + 6.0f, 1}}, 5, 1.0f, m.pole.id);
        translate(pole, {top.x, top.y, 0});
        poles.append(pole);
    }
    write_mesh(w, "sail_poles", m.pole, {}, poles);
}

}  // namespace

void write_fair_deformers(q3d_writer& w, const deform_materials& m, int32_t last_frame) {
    write_streamer(w, m, last_frame);
    write_dancers(w, m, last_frame);
    write_sail(w, m, last_frame);
}

// The sail's u runs along x and v along y, so its normals point down: swapped, the lamps above light it.
std::string sail_script() {
    return "// The sail: finer than the default five steps, lit from above.\n"
           "patch \"sail\" { u_steps = \"6\"; v_steps = \"6\"; swap_normals = \"ON\"; }\n";
}
