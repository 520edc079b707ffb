#pragma once
#include <assimp/material.h>
#include <assimp/scene.h>

#include <string>

// How a model's file means its materials' transparency. Assimp hands over one opacity per material,
// worked out by its reader, but exporters disagree on the source values: Collada's `transparency` is
// opacity to the standard (1 opaque, with the A_ONE and RGB_ZERO modes Assimp applies), while
// Autodesk's FBX Collada exporter writes how transparent a material is (0 opaque); glTF's alpha counts
// only in its BLEND mode.
struct opacity_convention {
    bool gltf = false;              // alpha ignored unless the material's alpha mode is BLEND
    bool counts_transparency = false;  // the opacity Assimp gives is 1 - the exporter's meaning
};

// The convention of a model read from the file at `path` (its extension) and the exporter it names.
opacity_convention convention_of(const aiScene& model, const std::string& path);

// The material's opacity, 0 (invisible) to 1 (opaque), as the convention reads it.
float material_opacity(const aiMaterial& material, const opacity_convention& convention);
