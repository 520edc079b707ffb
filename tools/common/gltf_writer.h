#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Writes glTF 2.0 models as one .gltf text with its binary buffer embedded as base64, for the model
// maker and the import tests. Parts that need no arrays (materials, cameras, lights, images) are given
// as the JSON objects the format defines; arrays of numbers go into the buffer through accessors.
class gltf_writer {
public:
    struct primitive {
        int position = -1;  // accessors
        int normal = -1;
        int uv = -1;
        int indices = -1;
        int material = -1;
        int mode = 4;  // 4 triangles, 1 lines
        std::vector<int> morph_positions;  // one POSITION accessor per morph target
    };

    struct node {
        std::string name{};
        int mesh = -1;
        int camera = -1;
        int light = -1;  // KHR_lights_punctual
        std::vector<int> children{};
        std::optional<std::vector<float>> translation{}, rotation{}, scale{};  // rotation as x, y, z, w
    };

    // Float accessors of 1 to 4 components ("SCALAR", "VEC2", "VEC3", "VEC4"); positions and animation
    // times need their bounds.
    int floats(const std::vector<float>& values, int components, bool bounds = false);
    int indices(const std::vector<uint32_t>& values);

    int mesh(const std::string& name, const std::vector<primitive>& primitives);
    int add_node(const node& n);
    // A JSON object of the format's "materials", "cameras", "images", "textures" or lights arrays.
    int material(const std::string& json);
    int camera(const std::string& json);
    int light(const std::string& json);
    int image(const std::string& json);
    int texture(const std::string& json);

    // One channel of an animation: the node, "translation", "rotation" or "scale", key times in
    // seconds, the values, and "LINEAR" or "STEP".
    struct channel {
        int node;
        std::string path;
        std::vector<float> times;
        std::vector<float> values;
        std::string interpolation = "LINEAR";
    };
    void animation(const std::string& name, const std::vector<channel>& channels);

    // The whole model; roots are the scene's top nodes.
    std::string text(const std::vector<int>& roots) const;
    bool save(const std::string& path, const std::vector<int>& roots) const;

private:
    int view(std::size_t offset, std::size_t length);

    std::vector<uint8_t> buffer_;
    std::vector<std::string> views_, accessors_, meshes_, nodes_, materials_, cameras_, lights_, images_,
        textures_, animations_;
};
