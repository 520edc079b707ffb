// Skinned models through q3d-import and the engine: glTF's simple_skin (Assimp's test models) bends as
// the file's own joints, inverse bind matrices and weights say; the X Wuson character moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "display/texture.h"
#include "engine3d/skin_pose.h"
#include "test_models.h"
#include "tool_run.h"

namespace {

const std::string kModels = "/usr/share/assimp/models/";

std::vector<uint8_t> base64(const std::string& text) {
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int held = 0;
    for (char c : text) {
        int v = c >= 'A' && c <= 'Z' ? c - 'A' : c >= 'a' && c <= 'z' ? c - 'a' + 26
              : c >= '0' && c <= '9' ? c - '0' + 52 : c == '+' ? 62 : c == '/' ? 63 : -1;
        if (v < 0) continue;
        bits = (bits << 6) | static_cast<uint32_t>(v);
        held += 6;
        if (held >= 8) {
            held -= 8;
            out.push_back(static_cast<uint8_t>(bits >> held));
        }
    }
    return out;
}

// The buffers of a glTF file whose buffers are data URIs, in file order.
std::vector<std::vector<uint8_t>> data_buffers(const std::string& gltf) {
    std::vector<std::vector<uint8_t>> buffers;
    for (std::size_t at = gltf.find("base64,"); at != std::string::npos; at = gltf.find("base64,", at)) {
        at += 7;
        buffers.push_back(base64(gltf.substr(at, gltf.find('"', at) - at)));
    }
    return buffers;
}

float f32(const std::vector<uint8_t>& b, std::size_t offset) {
    if (offset + 4 > b.size()) throw std::runtime_error("buffer too short");
    float v;
    std::memcpy(&v, &b[offset], 4);
    return v;
}

using mat4 = std::array<float, 16>;  // column-major, as glTF stores it

mat4 multiply(const mat4& a, const mat4& b) {
    mat4 r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k) r[c * 4 + row] += a[k * 4 + row] * b[c * 4 + k];
    return r;
}

mat4 translation(float x, float y, float z) { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}; }

mat4 rotation(const std::array<float, 4>& q) {
    const float x = q[0], y = q[1], z = q[2], w = q[3];
    return {1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0,
            2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0,
            2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0,
            0, 0, 0, 1};
}

std::array<float, 4> slerp(std::array<float, 4> a, const std::array<float, 4>& b, float u) {
    float dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
    if (dot < 0) {
        for (float& c : a) c = -c;
        dot = -dot;
    }
    const float angle = std::acos(std::min(1.0f, dot));
    std::array<float, 4> out;
    for (int i = 0; i < 4; ++i)
        out[i] = angle < 1e-6f ? a[i] : (std::sin((1 - u) * angle) * a[i] + std::sin(u * angle) * b[i]) / std::sin(angle);
    return out;
}

// simple_skin's vertices at a moment, skinned as glTF defines it: the sum over the vertex's joints of
// weight · joint's world matrix · its inverse bind matrix · position. The file's layout (its
// accessors): buffer 0 holds the indices, then 10 positions at byte 48; buffer 1 the joints (4 x u16)
// and, from byte 160, the weights (4 x f32), both 16 bytes apart; buffer 2 two inverse bind matrices;
// buffer 3 twelve key times, then from byte 48 twelve rotations of node 2. Joint 0 is node 1, at
// (0, 1, 0) under node 0; joint 1 is node 2 under node 1, turned by the animation.
std::vector<vector3D> simple_skin_at(const std::vector<std::vector<uint8_t>>& b, float seconds) {
    unsigned key = 1;
    while (key < 11 && f32(b[3], 4 * key) < seconds) ++key;
    const float t0 = f32(b[3], 4 * (key - 1)), t1 = f32(b[3], 4 * key);
    auto quat = [&](unsigned k) {
        return std::array<float, 4>{f32(b[3], 48 + 16 * k), f32(b[3], 52 + 16 * k), f32(b[3], 56 + 16 * k), f32(b[3], 60 + 16 * k)};
    };
    const std::array<float, 4> turn = slerp(quat(key - 1), quat(key), std::clamp((seconds - t0) / (t1 - t0), 0.0f, 1.0f));
    const mat4 joint0 = translation(0, 1, 0);
    const mat4 joint_world[2] = {joint0, multiply(joint0, rotation(turn))};
    std::vector<vector3D> out;
    for (std::size_t v = 0; v < 10; ++v) {
        const float p[4] = {f32(b[0], 48 + 12 * v), f32(b[0], 52 + 12 * v), f32(b[0], 56 + 12 * v), 1};
        float sum[3] = {};
        for (int j = 0; j < 4; ++j) {
            const uint16_t joint = static_cast<uint16_t>(b[1][16 * v + 2 * static_cast<std::size_t>(j)] | (b[1][16 * v + 2 * static_cast<std::size_t>(j) + 1] << 8));
            const float weight = f32(b[1], 160 + 16 * v + 4 * static_cast<std::size_t>(j));
            if (weight == 0) continue;
            mat4 inverse_bind;
            for (std::size_t e = 0; e < 16; ++e) inverse_bind[e] = f32(b[2], 64 * joint + 4 * e);
            const mat4 m = multiply(joint_world[joint], inverse_bind);
            for (int r = 0; r < 3; ++r)
                sum[r] += weight * (m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r]);
        }
        out.push_back({sum[0], sum[1], -sum[2]});  // the engine's space mirrors the model's z
    }
    return out;
}

scene_object& skinned_mesh(loaded_scene& loaded) {
    for (auto& o : loaded.scene.objects)
        if (!o->skin.pull.empty()) return *o;
    throw std::runtime_error("no skinned mesh in the scene");
}

// Every vertex of the mesh, deformed at frame time t, in world space.
std::vector<vector3D> deformed_at(loaded_scene& loaded, scene_object& mesh, float t) {
    loaded.update(t);
    deform_skin(mesh, t);
    std::vector<vector3D> out;
    for (const vertex3D& v : mesh.vertices) out.push_back(world_point(mesh, v.position));
    return out;
}

// Each point of one set lies within 1e-3 of a point of the other, both ways.
void expect_same_points(const std::vector<vector3D>& a, const std::vector<vector3D>& b) {
    auto near_one = [](const vector3D& p, const std::vector<vector3D>& set) {
        for (const vector3D& q : set)
            if (std::fabs(p.x - q.x) < 1e-3f && std::fabs(p.y - q.y) < 1e-3f && std::fabs(p.z - q.z) < 1e-3f) return true;
        return false;
    };
    for (const vector3D& p : a) EXPECT_TRUE(near_one(p, b)) << p.x << " " << p.y << " " << p.z;
    for (const vector3D& p : b) EXPECT_TRUE(near_one(p, a)) << p.x << " " << p.y << " " << p.z;
}

}  // namespace

TEST(q3d_import_skin, SimpleSkinBendsAsTheFilesJointsAndWeightsSay) {
    const std::string model = kModels + "glTF2/simple_skin/simple_skin.gltf";
    const std::vector<std::vector<uint8_t>> buffers = data_buffers(file_bytes(model));
    ASSERT_EQ(buffers.size(), 4u);
    scratch_folder folder;
    const run_result run = run_program(Q3D_IMPORT, model + " -o " + folder / "skin");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("bones are not carried"), std::string::npos) << run.output;

    loaded_scene loaded(folder / "skin");
    scene_object& mesh = skinned_mesh(loaded);
    // At 30 frames a second: 0.5 s is a key of the file, 1 1/3 s lies between two.
    for (const float seconds : {0.5f, 4.0f / 3.0f}) {
        SCOPED_TRACE(seconds);
        const std::vector<vector3D> expected = simple_skin_at(buffers, seconds);
        const std::vector<vector3D> engine = deformed_at(loaded, mesh, seconds * 30.0f);
        expect_same_points(engine, expected);
    }
    // The two moments differ: the check above compares bent shapes, not the rest pose twice.
    const std::vector<vector3D> a = simple_skin_at(buffers, 0.5f), b = simple_skin_at(buffers, 4.0f / 3.0f);
    float apart = 0;
    for (std::size_t i = 0; i < a.size(); ++i) apart = std::max(apart, std::fabs(a[i].x - b[i].x));
    EXPECT_GT(apart, 0.1f);
}

// The X Wuson and glTF's simple_skin move in carnival-render --scene: two moments of the scene differ
// in many pixels, though nothing but bones moves in them. (The SMD Wuson's one bone has a single key:
// it stands still.)
TEST(q3d_import_skin, SkinnedCharactersMoveWhenRendered) {
    const char* models[] = {"glTF2/simple_skin/simple_skin.gltf", "X/Testwuson.X"};
    for (const char* name : models) {
        SCOPED_TRACE(name);
        scratch_folder folder;
        const run_result import = run_program(Q3D_IMPORT, kModels + name + " -o " + folder / "scene");
        ASSERT_EQ(import.status, 0) << import.output;
        texture frames[2];
        const char* moments[2] = {"0.1", "0.6"};
        for (int i = 0; i < 2; ++i) {
            const std::string png = folder / ("frame" + std::to_string(i) + ".png");
            const run_result render = run_program(CARNIVAL_RENDER, "--scene " + folder / "scene" + " --at " + moments[i] + " -o " + png);
            ASSERT_EQ(render.status, 0) << render.output;
            ASSERT_EQ(frames[i].load(png.c_str(), 2, "missing").message, "");
        }
        int differing = 0;
        for (int32_t p = 0; p < frames[0].count; ++p) differing += frames[0].pixels[p] != frames[1].pixels[p];
        EXPECT_GT(differing, 100);
    }
}
