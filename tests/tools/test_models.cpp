/*
 * Builds the pieces of glTF test models. It makes a cube mesh through gltf_writer, JSON text for
 * colour or texture materials, flat one-colour PNG files, plain text files and rotation
 * quaternions. The cube's vertex data is written once, and its primitives differ only in their
 * index lists and materials.
 */
#include "test_models.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "display/png_writer.h"

int add_cube_mesh(gltf_writer& model, const std::string& name, float half, const std::vector<int>& side_materials) {
    // Per side: the normal and two in-plane axes u, v with u x v = normal, so the corners run
    // counter-clockwise seen from outside.
    const float sides[6][3][3] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    // Corners in (u, v) units. On the +z side, corner (1, -1) lands at half * (1, -1, 1) with
    // texture coordinate (1, 1), because v runs downward in texture space.
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    std::vector<float> positions, normals, uvs;
    std::vector<uint32_t> all;
    std::vector<std::vector<uint32_t>> per_side(6);
    for (uint32_t s = 0; s < 6; ++s) {
        const auto& [n, u, v] = sides[s];
        for (const auto& c : corners) {
            for (int k = 0; k < 3; ++k) positions.push_back(half * (n[k] + c[0] * u[k] + c[1] * v[k]));
            normals.insert(normals.end(), {n[0], n[1], n[2]});
            uvs.insert(uvs.end(), {0.5f + 0.5f * c[0], 0.5f - 0.5f * c[1]});
        }
        // There are two triangles per quad, 0-1-2 and 0-2-3, offset by 4 vertices per side, so
        // side 2 uses vertices 8 to 11.
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) per_side[s].push_back(4 * s + i);
        all.insert(all.end(), per_side[s].begin(), per_side[s].end());
    }
    gltf_writer::primitive p;
    p.position = model.floats(positions, 3, true);
    p.normal = model.floats(normals, 3);
    p.uv = model.floats(uvs, 2);
    std::vector<gltf_writer::primitive> primitives;
    // Exactly six materials give one primitive per side over the same vertex accessors. Any other
    // count gives one primitive that uses only the first material, or -1 when the list is empty.
    if (side_materials.size() == 6) {
        for (int s = 0; s < 6; ++s) {
            gltf_writer::primitive side = p;
            side.indices = model.indices(per_side[static_cast<std::size_t>(s)]);
            side.material = side_materials[static_cast<std::size_t>(s)];
            primitives.push_back(side);
        }
    } else {
        p.indices = model.indices(all);
        p.material = side_materials.empty() ? -1 : side_materials[0];
        primitives.push_back(p);
    }
    return model.mesh(name, primitives);
}

std::string colour_material(const std::string& name, float r, float g, float b, float alpha) {
    // std::to_string writes six decimals, so 0.5 becomes "0.500000". Any alpha below 1 also
    // switches the material to blending.
    return "{\"name\":\"" + name + "\",\"pbrMetallicRoughness\":{\"baseColorFactor\":[" + std::to_string(r) + "," +
           std::to_string(g) + "," + std::to_string(b) + "," + std::to_string(alpha) + "]}" +
           (alpha < 1 ? ",\"alphaMode\":\"BLEND\"" : "") + "}";
}

std::string texture_material(const std::string& name, int texture) {
    return "{\"name\":\"" + name + "\",\"pbrMetallicRoughness\":{\"baseColorTexture\":{\"index\":" +
           std::to_string(texture) + "}}}";
}

void write_flat_png(const std::string& path, int width, int height, uint32_t rgb) {
    std::vector<uint8_t> samples;
    // Pixels are 3 bytes each and the top byte of rgb is dropped, so 0x00FF8000 gives 255, 128, 0.
    for (int i = 0; i < width * height; ++i)
        samples.insert(samples.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)});
    std::string error;
    // A failed write throws with the writer's own error text.
    if (!write_png(path, width, height, samples.data(), error)) throw std::runtime_error(error);
}

void write_text_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::vector<float> turn(float x, float y, float z, float degrees) {
    // This is half the angle in radians. For 90 degrees about (0, 0, 1) it gives (0, 0, 0.7071,
    // 0.7071).
    const double half = degrees * 3.14159265358979323846 / 360.0;
    const float s = static_cast<float>(std::sin(half));
    return {x * s, y * s, z * s, static_cast<float>(std::cos(half))};
}
