/*
 * Turns the meshes hung on one node into one scene mesh for the q3d writer. write_node_geometry
 * walks the node's meshes in order. For each one, pose_mesh bends a skinned mesh into its frame-0
 * pose through node_motion and collects each vertex's bone links. Each vertex is then moved into
 * scene space and welded through a hash map keyed on the bits of its position and normal.
 * vertices, weights, texture vertices and bone_slots grow across all the node's meshes and are
 * written only after the last one.
 */
#include "mesh_export.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "base/word_hash.h"

namespace {

// A welded vertex: its file position and the model's normal (zero when the mesh has none).
struct corner_key {
    // The seventh float is m + 1 for a mesh with bones and 0 otherwise. Unskinned corners can
    // therefore weld across the node's meshes, but a skinned mesh's corners never merge with
    // another mesh's.
    float v[7];  // position, normal, and for skinned meshes the mesh's index: their weights differ
    // Equality compares raw bits, so -0 and +0 are different corners. corner_hash hashes the same
    // bits, which keeps the two consistent.
    bool operator==(const corner_key& o) const { return std::memcmp(v, o.v, sizeof v) == 0; }
};

struct corner_hash {
    std::size_t operator()(const corner_key& k) const {
        uint32_t bits[7];
        std::memcpy(bits, k.v, sizeof bits);
        return std::size_t(word_hash(bits, 7));
    }
};

void report_what_is_left(const aiMesh& mesh, std::string_view name, unsigned skipped_faces, import_context& context) {
    const std::string owner = "mesh \"" + std::string(mesh.mName.C_Str()) + "\" of \"" + std::string(name) + "\": ";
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

constexpr std::size_t kMostWeights = 4;

// A vertex's bone links while the meshes of a node are gathered: bone slots of the node's list.
using vertex_weights = std::vector<q3d_skin_weight>;

// The strongest four links, scaled to the whole weight of all of them.
vertex_weights fold(vertex_weights links) {
    if (links.size() <= kMostWeights) return links;
    float total = 0, kept = 0;
    for (const q3d_skin_weight& l : links) total += l.weight;
    std::partial_sort(links.begin(), links.begin() + kMostWeights, links.end(),
                      [](const q3d_skin_weight& a, const q3d_skin_weight& b) { return a.weight > b.weight; });
    links.resize(kMostWeights);
    for (const q3d_skin_weight& l : links) kept += l.weight;
    // Example: links 0.4, 0.3, 0.2, 0.05 and 0.05 total 1, and the four kept weigh 0.95. Each kept
    // weight is multiplied by 1/0.95, giving about 0.421, 0.316, 0.211 and 0.053. Kept weights
    // summing to 0 are left unscaled.
    if (kept > 0)
        for (q3d_skin_weight& l : links) l.weight *= total / kept;
    return links;
}

// The mesh's vertices and normals in its pose at frame 0, relative to the node, and each vertex's links
// to the node's bone list (bone_slots grows with the bones met). Bones whose node carries no bone
// object pull nothing and are reported.
struct posed_mesh {
    std::vector<aiVector3D> positions, normals;
    std::vector<vertex_weights> weights;
};

posed_mesh pose_mesh(const aiMesh& mesh, const aiNode& node, const skeleton& bones, std::vector<std::string>& bone_slots,
                     std::string_view owner, import_context& context) {
    posed_mesh out;
    out.positions.assign(mesh.mVertices, mesh.mVertices + mesh.mNumVertices);
    if (mesh.mNormals) out.normals.assign(mesh.mNormals, mesh.mNormals + mesh.mNumVertices);
    // Every vertex gets an empty link list up front. A mesh without bones, or a scene without
    // node_motion, is therefore returned unposed and unlinked.
    out.weights.assign(mesh.mNumVertices, {});
    if (mesh.mNumBones == 0 || !bones.motion) return out;

    // The inverse of the node's own world transform at frame 0 brings bone-posed vertices back
    // into the node's space.
    aiMatrix4x4 to_node = bones.motion->global_at(node, 0);
    to_node.Inverse();
    std::vector<aiVector3D> moved(mesh.mNumVertices), turned(mesh.mNumVertices);
    std::vector<float> total(mesh.mNumVertices, 0.0f);
    int64_t unplaced = 0;
    for (unsigned b = 0; b < mesh.mNumBones; ++b) {
        const aiBone& bone = *mesh.mBones[b];
        const aiNode* bone_node = context.model.mRootNode->FindNode(bone.mName);
        const auto named = bone_node ? bones.bone_names.find(bone_node) : bones.bone_names.end();
        // A bone is matched by name to a scene node and then to that node's bone object. If either
        // is missing, the bone is counted as unplaced and its weights are dropped.
        if (named == bones.bone_names.end()) {
            ++unplaced;
            continue;
        }
        const auto slot_at = std::find(bone_slots.begin(), bone_slots.end(), named->second);
        // A bone already listed keeps its slot. A new bone's slot is the list's size before the
        // push, which is exactly where the push puts it.
        const auto slot = static_cast<int16_t>(slot_at - bone_slots.begin());
        if (slot_at == bone_slots.end()) bone_slots.push_back(named->second);
        // The offset matrix takes a mesh vertex into the bone's space, the bone's frame-0 world
        // transform takes it out again, and to_node brings it into the node's space. Normals use
        // only the upper 3x3 part, so translation never moves them.
        const aiMatrix4x4 pose = to_node * bones.motion->global_at(*bone_node, 0) * bone.mOffsetMatrix;
        const aiMatrix3x3 turn(pose);
        for (unsigned k = 0; k < bone.mNumWeights; ++k) {
            const aiVertexWeight& vw = bone.mWeights[k];
            // Weights naming a vertex the mesh lacks are skipped, as are weights that are zero,
            // negative or NaN.
            if (vw.mVertexId >= mesh.mNumVertices || !(vw.mWeight > 0)) continue;
            moved[vw.mVertexId] += (pose * mesh.mVertices[vw.mVertexId]) * vw.mWeight;
            if (mesh.mNormals) turned[vw.mVertexId] += (turn * mesh.mNormals[vw.mVertexId]) * vw.mWeight;
            total[vw.mVertexId] += vw.mWeight;
            out.weights[vw.mVertexId].push_back({slot, vw.mWeight});
        }
    }
    if (unplaced > 0)
        context.warn(std::string(owner) + std::to_string(unplaced) +
                     " bones name no node the scene carries; their vertices do not follow them");
    for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
        if (total[i] <= 0) continue;
        // Weights short of 1 leave that share of the vertex where the mesh puts it.
        const float rest = std::max(0.0f, 1.0f - total[i]);
        // Example: weights summing to 0.6 keep 0.4 of the mesh position and add the posed sum at
        // scale 1. Weights summing to 1.5 are scaled by 1/1.5 and keep none of the mesh position.
        const float scale = total[i] > 1 ? 1 / total[i] : 1.0f;
        out.positions[i] = moved[i] * scale + mesh.mVertices[i] * rest;
        if (mesh.mNormals) out.normals[i] = (turned[i] * scale + mesh.mNormals[i] * rest).NormalizeSafe();
        // Folding happens after posing, so the pose uses every link while the Skin binding keeps
        // at most four.
        out.weights[i] = fold(std::move(out.weights[i]));
    }
    return out;
}

}  // namespace

void write_node_geometry(q3d_writer& w, std::string_view name, const aiNode& node, import_context& context,
                         const skeleton& bones, mesh_totals& totals) {
    std::vector<std::string> bone_slots;
    std::vector<vertex_weights> weights;
    bool skinned = false;
    std::vector<q3d_vec> vertices;
    std::vector<q3d_face> faces;
    std::vector<q3d_uv> uvs;
    std::vector<q3d_texture_face> texture_faces;
    std::unordered_map<corner_key, int32_t, corner_hash> welded;
    std::vector<int32_t> vertex_of;  // per corner of the current mesh

    for (unsigned m = 0; m < node.mNumMeshes; ++m) {
        const aiMesh& mesh = *context.model.mMeshes[node.mMeshes[m]];
        const std::string owner = "mesh \"" + std::string(mesh.mName.C_Str()) + "\" of \"" + std::string(name) + "\": ";
        const posed_mesh posed = pose_mesh(mesh, node, bones, bone_slots, owner, context);
        const bool has_bones = mesh.mNumBones > 0 && bones.motion;
        skinned = skinned || has_bones;
        // Texture vertices are never welded. Each mesh appends one per vertex, and its texture
        // faces add this base to the mesh's own corner indices.
        const int32_t uv_base = static_cast<int32_t>(uvs.size());
        vertex_of.assign(mesh.mNumVertices, 0);
        for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
            const q3d_vec p = file_vec(context.space.point(posed.positions[i]));
            const q3d_vec n = mesh.mNormals ? file_vec(model_space::direction(posed.normals[i])) : q3d_vec{};
            const float apart = has_bones ? static_cast<float>(m + 1) : 0.0f;
            // The key is built from scene-space values, so two corners weld only when they land on
            // the same file position and normal after scaling and the axis change.
            const auto [at, added] = welded.try_emplace(corner_key{{p.x, p.y, p.z, n.x, n.y, n.z, apart}},
                                                        static_cast<int32_t>(vertices.size()));
            // Only the first corner with a given key adds a vertex and its weights, so vertices
            // and weights stay the same length and in step.
            if (added) {
                vertices.push_back(p);
                weights.push_back(posed.weights[i]);
            }
            vertex_of[i] = at->second;
            // A mesh without texture coordinates still gets one texture vertex per vertex, at
            // zero.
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
    // skinned is set if any of the node's meshes had bones. The binding then also covers the
    // node's unskinned meshes, whose vertices carry empty link lists.
    if (skinned) {
        if (bone_slots.size() > static_cast<std::size_t>(INT16_MAX)) {
            std::string text = std::to_string(bone_slots.size());
            text += " bones of \"";
            text += name;
            text += "\" are more than a Skin binding holds; the mesh keeps its pose of frame 0";
            context.warn(std::move(text));
        } else {
            w.skin(name, bone_slots, weights);
            ++totals.skinned;
        }
    }
    totals.vertices += static_cast<int64_t>(vertices.size());
    totals.faces += static_cast<int64_t>(faces.size());
}
