/*
 * Reads one opacity per material and corrects it by the model's convention. convention_of is
 * worked out once per model from the path's extension and, for Collada, the exporter named in the
 * scene's metadata; material_opacity then applies it to each material.
 */
#include "material_opacity.h"

#include <assimp/GltfMaterial.h>
#include <assimp/commonMetaData.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Exporters whose Collada `transparency` says how transparent a material is.
constexpr const char* kCountingTransparency[] = {"fbx collada exporter"};

}  // namespace

opacity_convention convention_of(const aiScene& model, const std::string& path) {
    opacity_convention c;
    const std::string extension = lower(std::filesystem::path(path).extension().string());
    c.gltf = extension == ".gltf" || extension == ".glb";
    aiString generator;
    if ((extension == ".dae" || extension == ".zae") && model.mMetaData &&
        model.mMetaData->Get(AI_METADATA_SOURCE_GENERATOR, generator)) {
        const std::string name = lower(generator.C_Str());
        // The lowered generator name is searched for each listed exporter as a substring, so
        // surrounding text such as a version still matches.
        for (const char* exporter : kCountingTransparency)
            if (name.find(exporter) != std::string::npos) c.counts_transparency = true;
    }
    return c;
}

float material_opacity(const aiMaterial& material, const opacity_convention& convention) {
    float opacity = 1.0f;
    if (material.Get(AI_MATKEY_OPACITY, opacity) != AI_SUCCESS) return 1.0f;
    if (convention.gltf) {
        aiString mode;
        // For glTF, a missing alpha mode or any mode but BLEND gives full opacity, whatever alpha
        // is stored.
        if (material.Get(AI_MATKEY_GLTF_ALPHAMODE, mode) != AI_SUCCESS || std::string(mode.C_Str()) != "BLEND")
            return 1.0f;
    }
    // Example: 0.25 from Assimp becomes 0.75 here. The clamp then keeps any value read outside 0
    // to 1 in range.
    if (convention.counts_transparency) opacity = 1.0f - opacity;
    return std::clamp(opacity, 0.0f, 1.0f);
}
