#pragma once
#include <assimp/scene.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "formats/q3d_writer.h"
#include "import_context.h"
#include "node_motion.h"

// The model's bones as the scene carries them: each bone's node and the name of its bone object. A
// skinned mesh is written in its pose at frame 0 with a Skin binding to these objects.
struct skeleton {
    std::unordered_map<const aiNode*, std::string> bone_names;
    const node_motion* motion = nullptr;
};

struct mesh_totals {
    int64_t meshes = 0;
    int64_t skinned = 0;  // scene meshes with a Skin binding
    int64_t vertices = 0;
    int64_t faces = 0;
};

// Writes the meshes of a node as the geometry of one scene mesh: vertices, faces, texture vertices and
// texture faces, whose material ids are the model's material indices. Corners that share a position
// and a normal share a vertex, so the engine's smoothing (one group for every face) gives back the
// model's shading, hard edges included, while texture coordinates stay per corner. A mesh with bones
// is posed as its bones stand at frame 0 and bound to them (at most four weights a vertex, the rest
// folded into the strongest four); morph targets, lines and points are reported, not carried.
void write_node_geometry(q3d_writer& w, std::string_view name, const aiNode& node, import_context& context,
                         const skeleton& bones, mesh_totals& totals);
