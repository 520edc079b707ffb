#pragma once
#include <assimp/scene.h>

#include <cstdint>
#include <string_view>

#include "formats/q3d_writer.h"
#include "import_context.h"

struct mesh_totals {
    int64_t meshes = 0;
    int64_t vertices = 0;
    int64_t faces = 0;
};

// Writes the meshes of a node as the geometry of one scene mesh: vertices, faces, texture vertices and
// texture faces, whose material ids are the model's material indices. Corners that share a position
// and a normal share a vertex, so the engine's smoothing (one group for every face) gives back the
// model's shading, hard edges included, while texture coordinates stay per corner. Bones, morph
// targets, lines and points are reported, not carried.
void write_node_geometry(q3d_writer& w, std::string_view name, const aiNode& node, import_context& context,
                         mesh_totals& totals);
