#include "mesh_export.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "base/word_hash.h"

namespace {

// A welded vertex: its file position and the model's normal (zero when the mesh has none).
struct corner_key {
    float v[6];
    bool operator==(const corner_key& o) const { return std::memcmp(v, o.v, sizeof v) == 0; }
};

struct corner_hash {
    std::size_t operator()(const corner_key& k) const {
        uint32_t bits[6];
        std::memcpy(bits, k.v, sizeof bits);
        return std::size_t(word_hash(bits, 6));
    }
};

void report_what_is_left(const aiMesh& mesh, std::string_view name, unsigned skipped_faces, import_context& context) {
    const std::string owner = "mesh \"" + std::string(mesh.mName.C_Str()) + "\" of \"" + std::string(name) + "\": ";
    if (mesh.mNumBones > 0)
        context.warn(owner + std::to_string(mesh.mNumBones) + " bones are not carried; the mesh keeps its rest pose");
    if (mesh.mNumAnimMeshes > 0)
        context.warn(owner + std::to_string(mesh.mNumAnimMeshes) +
                     " morph targets are not carried; the mesh keeps its base shape");
    if (skipped_faces > 0)
        context.warn(owner + std::to_string(skipped_faces) + " lines and points are not carried (only triangles are)");
    if (mesh.GetNumUVChannels() > 1)
        context.warn(owner + "only the first of " + std::to_string(mesh.GetNumUVChannels()) +
                     " texture coordinate sets is carried");
    if (mesh.GetNumColorChannels() > 0) context.warn(owner + "vertex colours are not carried");
}

}  // namespace

void write_node_geometry(q3d_writer& w, std::string_view name, const aiNode& node, import_context& context,
                         mesh_totals& totals) {
    std::vector<q3d_vec> vertices;
    std::vector<q3d_face> faces;
    std::vector<q3d_uv> uvs;
    std::vector<q3d_texture_face> texture_faces;
    std::unordered_map<corner_key, int32_t, corner_hash> welded;
    std::vector<int32_t> vertex_of;  // per corner of the current mesh

    for (unsigned m = 0; m < node.mNumMeshes; ++m) {
        const aiMesh& mesh = *context.model.mMeshes[node.mMeshes[m]];
        const int32_t uv_base = static_cast<int32_t>(uvs.size());
        vertex_of.assign(mesh.mNumVertices, 0);
        for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
            const q3d_vec p = file_vec(context.space.point(mesh.mVertices[i]));
            const q3d_vec n = mesh.mNormals ? file_vec(model_space::direction(mesh.mNormals[i])) : q3d_vec{};
            const auto [at, added] = welded.try_emplace(corner_key{{p.x, p.y, p.z, n.x, n.y, n.z}},
                                                        static_cast<int32_t>(vertices.size()));
            if (added) vertices.push_back(p);
            vertex_of[i] = at->second;
            const aiVector3D uv = mesh.mTextureCoords[0] ? mesh.mTextureCoords[0][i] : aiVector3D();
            uvs.push_back({uv.x, uv.y});
        }
        unsigned skipped = 0;
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            if (face.mNumIndices != 3) {
                ++skipped;
                continue;
            }
            const unsigned* c = face.mIndices;
            faces.push_back({vertex_of[c[0]], vertex_of[c[1]], vertex_of[c[2]], 1});
            texture_faces.push_back({uv_base + static_cast<int32_t>(c[0]), uv_base + static_cast<int32_t>(c[1]),
                                     uv_base + static_cast<int32_t>(c[2]),
                                     static_cast<int32_t>(mesh.mMaterialIndex)});
        }
        report_what_is_left(mesh, name, skipped, context);
        ++totals.meshes;
    }
    w.mesh_vertices(name, vertices);
    w.mesh_faces(name, faces);
    w.texture_vertices(name, uvs);
    w.texture_faces(name, texture_faces);
    totals.vertices += static_cast<int64_t>(vertices.size());
    totals.faces += static_cast<int64_t>(faces.size());
}
