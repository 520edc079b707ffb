// model-maker: writes a glTF 2.0 model as a modelling program would export it, to try the scene
// makers' tools on: a striped ring (a torus) that spins and bobs, with a camera and a point light.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "gltf_writer.h"
#include "display/png_writer.h"

namespace {

const char* const usage =
    "Usage: model-maker OUT.gltf [--triangles N]\n"
    "Writes a spinning, bobbing striped ring with a camera and a point light as a glTF 2.0 model, its\n"
    "texture as OUT_stripes.png beside it. --triangles sets about how many triangles the ring has\n"
    "(default 6000, at least 8).\n";

constexpr float kPi = std::numbers::pi_v<float>;

// A quaternion (x, y, z, w) turning by an angle in radians about a unit axis.
std::vector<float> turn(float x, float y, float z, float angle) {
    const float s = std::sin(angle / 2);
    return {x * s, y * s, z * s, std::cos(angle / 2)};
}

// Red and cream stripes across the tube, a gold band along it: 64 x 64.
bool write_stripes(const std::string& path, std::string& error) {
    constexpr int side = 64;
    std::vector<uint8_t> rgb;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool band = y >= 28 && y < 36;
            const bool red = (x / 8) % 2 == 0;
            const uint32_t c = band ? 0xE0B040 : red ? 0xC02828 : 0xF0E6C8;
            rgb.insert(rgb.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
        }
    return write_png(path, side, side, rgb.data(), error);
}

// A ring of radius 2 around the y axis, its tube of radius 0.6: around x around segments, tube
// segments around the tube, texture coordinates running 6 times round the ring.
int add_ring(gltf_writer& model, int around, int tube, int material) {
    std::vector<float> positions, normals, uvs;
    for (int i = 0; i <= around; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(around);
        for (int j = 0; j <= tube; ++j) {
            const float b = 2 * kPi * static_cast<float>(j) / static_cast<float>(tube);
            const float nx = std::cos(b) * std::cos(a), ny = std::sin(b), nz = std::cos(b) * std::sin(a);
            positions.insert(positions.end(), {2 * std::cos(a) + 0.6f * nx, 0.6f * ny, 2 * std::sin(a) + 0.6f * nz});
            normals.insert(normals.end(), {nx, ny, nz});
            uvs.insert(uvs.end(), {6.0f * static_cast<float>(i) / static_cast<float>(around),
                                   static_cast<float>(j) / static_cast<float>(tube)});
        }
    }
    std::vector<uint32_t> corners;
    const auto at = [tube](int i, int j) { return static_cast<uint32_t>(i * (tube + 1) + j); };
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < tube; ++j)
            corners.insert(corners.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i + 1, j)});
    gltf_writer::primitive p;
    p.position = model.floats(positions, 3, true);
    p.normal = model.floats(normals, 3);
    p.uv = model.floats(uvs, 2);
    p.indices = model.indices(corners);
    p.material = material;
    return model.mesh("ring", {p});
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    long triangles = 6000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--triangles") == 0 && i + 1 < argc) {
            char* end = nullptr;
            triangles = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || triangles < 8 || triangles > 20000000) {
                std::fprintf(stderr, "model-maker: --triangles: not a whole number from 8 to 20000000: '%s'\n", argv[i]);
                return 2;
            }
        } else if (argv[i][0] != '-' && out.empty()) {
            out = argv[i];
        } else {
            std::fprintf(stderr, "model-maker: unexpected '%s' (see --help)\n", argv[i]);
            return 2;
        }
    }
    if (out.empty()) {
        std::fputs(usage, stderr);
        return 2;
    }

    // Two triangles a quad, the ring's quads about four times as wide as the tube's.
    const int tube = std::max(2, static_cast<int>(std::lround(std::sqrt(static_cast<double>(triangles) / 8.0))));
    const int around = std::max(4, static_cast<int>(std::lround(static_cast<double>(triangles) / (2.0 * tube))));

    const std::filesystem::path path(out);
    const std::string stripes = path.stem().string() + "_stripes.png";
    std::string error;
    if (!write_stripes((path.parent_path() / stripes).string(), error)) {
        std::fprintf(stderr, "model-maker: %s\n", error.c_str());
        return 1;
    }

    gltf_writer model;
    model.image("{\"uri\":\"" + stripes + "\"}");
    const int texture = model.texture("{\"source\":0}");
    const int paint = model.material("{\"name\":\"Stripes\",\"pbrMetallicRoughness\":{\"baseColorTexture\":{\"index\":" +
                                     std::to_string(texture) + "}}}");
    const int ring = model.add_node({.name = "Ring", .mesh = add_ring(model, around, tube, paint)});

    // The camera looks down its -z: raised and turned down towards the ring.
    gltf_writer::node eye{.name = "Camera", .camera = model.camera(
        "{\"type\":\"perspective\",\"perspective\":{\"yfov\":0.7,\"aspectRatio\":1.333,\"znear\":0.5,\"zfar\":100}}")};
    eye.translation = std::vector<float>{0, 3.2f, 7.5f};
    eye.rotation = turn(1, 0, 0, -std::atan2(3.2f, 7.5f));
    const int camera = model.add_node(eye);
    gltf_writer::node lamp{.name = "Lamp", .light = model.light(
        "{\"type\":\"point\",\"color\":[1.0,0.9,0.7],\"intensity\":30}")};
    lamp.translation = std::vector<float>{2.5f, 4, 3};
    const int light = model.add_node(lamp);

    // A full turn in four seconds, a key a quarter turn; up and down once meanwhile.
    std::vector<float> times, rotations;
    for (int k = 0; k <= 4; ++k) {
        times.push_back(static_cast<float>(k));
        const std::vector<float> q = turn(0, 1, 0, kPi / 2 * static_cast<float>(k));
        rotations.insert(rotations.end(), q.begin(), q.end());
    }
    model.animation("Spin", {{ring, "rotation", times, rotations},
                             {ring, "translation", {0, 2, 4}, {0, 0, 0, 0, 0.6f, 0, 0, 0, 0}}});
    if (!model.save(out, {ring, camera, light})) {
        std::fprintf(stderr, "model-maker: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s: %d triangles\n", out.c_str(), 2 * around * tube);
    return 0;
}
