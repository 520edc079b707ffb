/*
 * Drives one import from the model file to the scene files. import_model reads the model through
 * Assimp, checks the chosen animation, and builds the shared import_context and the node_motion
 * clock. object_planner then picks the nodes that become objects, parents before children. The
 * materials those objects use are exported first, and the Q3D writer receives the frame range, the
 * material id table, one object with geometry and tracks per plan, then cameras and lights. The
 * scene is saved with its material script and, when there are lights, a light script; warnings
 * gather in the context and end up in the summary.
 */
#include "scene_import.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <unordered_set>

#include "camera_export.h"
#include "engine3d/scene_player.h"
#include "formats/q3d_writer.h"
#include "import_context.h"
#include "light_export.h"
#include "material_export.h"
#include "mesh_export.h"
#include "node_tracks.h"
#include "scene_names.h"

namespace fs = std::filesystem;

namespace {

// Matches by name only: a node counts as a camera's or light's when one of them carries the same
// name.
bool holds_view(const aiScene& model, const aiNode& node) {
    for (unsigned i = 0; i < model.mNumCameras; ++i)
        if (model.mCameras[i]->mName == node.mName) return true;
    for (unsigned i = 0; i < model.mNumLights; ++i)
        if (model.mLights[i]->mName == node.mName) return true;
    return false;
}

// The nodes that become scene objects, parents before children: every node but a root that places
// nothing, and the bare nodes of cameras and lights, which have tables of their own.
struct object_plan {
    const aiNode* node;
    std::string name;
    std::string parent;  // empty for a root and for a bone
    // Set only for a node that a skin names as a bone and that holds no meshes; such objects
    // become dummies placed relative to the model root.
    bool bone = false;
};

// The nodes that skinned meshes of the scene name as bones.
std::unordered_set<const aiNode*> bone_nodes(const aiScene& model) {
    // Bone names are looked up from the root; a name that no node carries is skipped, and a node
    // named by several meshes is kept once.
    std::unordered_set<const aiNode*> bones;
    for (unsigned m = 0; m < model.mNumMeshes; ++m)
        for (unsigned b = 0; b < model.mMeshes[m]->mNumBones; ++b)
            if (const aiNode* node = model.mRootNode->FindNode(model.mMeshes[m]->mBones[b]->mName)) bones.insert(node);
    return bones;
}

class object_planner {
public:
    object_planner(import_context& context, const node_motion& motion)
        : context_(context), motion_(motion), bones_(bone_nodes(context.model)) {}

    std::vector<object_plan> plan() {
        const aiNode& root = *context_.model.mRootNode;
        // Such a root would add an object that changes nothing, so its children become top-level
        // objects with no parent.
        const bool root_places_nothing =
            root.mNumMeshes == 0 && root.mTransformation.IsIdentity() && !motion_.channel(root);
        if (root_places_nothing) {
            for (unsigned i = 0; i < root.mNumChildren; ++i) visit(*root.mChildren[i], "");
        } else {
            visit(root, "");
        }
        // All dropped nodes are reported in a single warning.
        if (dropped_ > 0)
            context_.warn(std::to_string(dropped_) + " nodes are not carried: a scene holds at most " +
                          std::to_string(MAX_OBJECTS) + " objects");
        return std::move(plans_);
    }

private:
    void visit(const aiNode& node, const std::string& parent) {
        // A camera or light node with no meshes and no children is left to its own table and does
        // not count toward the limit.
        const bool bare_view = node.mNumMeshes == 0 && node.mNumChildren == 0 && holds_view(context_.model, node);
        if (bare_view) return;
        // Once the limit is reached every later node is dropped, but the walk goes on so that
        // dropped_ counts all of them.
        if (plans_.size() == static_cast<std::size_t>(MAX_OBJECTS)) {
            dropped_ += 1;
            for (unsigned i = 0; i < node.mNumChildren; ++i) visit(*node.mChildren[i], parent);
            return;
        }
        const std::string name = names_.add(node.mName.C_Str(), node.mNumMeshes > 0 ? "mesh" : "node");
        // A bone with meshes of its own stays a mesh object; the skin then follows its mesh's transform.
        const bool bone = node.mNumMeshes == 0 && bones_.count(&node) > 0;
        // Bones get no parent because their tracks are relative to the model root; a bone's
        // children still name it as their parent.
        plans_.push_back({&node, name, bone ? std::string() : parent, bone});
        for (unsigned i = 0; i < node.mNumChildren; ++i) visit(*node.mChildren[i], name);
    }

    import_context& context_;
    const node_motion& motion_;
    std::unordered_set<const aiNode*> bones_;
    scene_names names_;
    std::vector<object_plan> plans_;
    int64_t dropped_ = 0;
};

// Warnings only: several animations, vertex and morph channels, and channels that name no node in
// the tree; nothing here stops the import.
void report_animations(import_context& context, const aiAnimation* chosen) {
    const aiScene& model = context.model;
    if (model.mNumAnimations > 1)
        context.warn("the model has " + std::to_string(model.mNumAnimations) + " animations; animation " +
                     std::to_string(context.options.animation) + " (\"" + chosen->mName.C_Str() +
                     "\") is carried, choose another with --animation");
    if (!chosen) return;
    if (chosen->mNumMeshChannels > 0 || chosen->mNumMorphMeshChannels > 0)
        context.warn("animation \"" + std::string(chosen->mName.C_Str()) + "\": " +
                     std::to_string(chosen->mNumMeshChannels + chosen->mNumMorphMeshChannels) +
                     " vertex and morph channels are not carried (only node motion is)");
    for (unsigned c = 0; c < chosen->mNumChannels; ++c)
        if (!model.mRootNode->FindNode(chosen->mChannels[c]->mNodeName))
            context.warn("animation channel of \"" + std::string(chosen->mChannels[c]->mNodeName.C_Str()) +
                         "\" is not carried: no node has that name");
}

std::string extension_of(const std::string& path) {
    std::string extension = fs::path(path).extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

bool write_text(const fs::path& path, const std::string& text, std::string& error) {
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    // Success needs the whole text written and the file closed without error; a failed close also
    // counts as a write failure.
    bool ok = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file && std::fclose(file) != 0) ok = false;
    if (!ok) error = "cannot write " + path.string();
    return ok;
}

}  // namespace

bool import_model(const import_options& options, import_summary& summary, std::string& error) {
    Assimp::Importer importer;
    // Triangulate leaves only triangles, JoinIdenticalVertices merges repeated vertices, and
    // ValidateDataStructure lets Assimp reject broken data.
    const aiScene* model = importer.ReadFile(options.model, aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                                                                aiProcess_ValidateDataStructure);
    // A scene flagged incomplete is refused too; the message is Assimp's error, or "no scene in
    // it" when a complete scene came back without a root node.
    if (!model || !model->mRootNode || (model->mFlags & AI_SCENE_FLAGS_INCOMPLETE)) {
        error = "cannot read " + options.model + ": " +
                (model && !(model->mFlags & AI_SCENE_FLAGS_INCOMPLETE) ? "no scene in it" : importer.GetErrorString());
        // An out-of-memory failure shows up as bad_alloc in Assimp's message, so the hint points
        // to the memory limit option.
        if (error.find("bad_alloc") != std::string::npos)
            error += " (the model asks for more than the " + std::to_string(options.memory_limit) +
                     " MB the import may take, --memory-limit)";
        return false;
    }
    // The index is checked only when the model has animations; without any, the option is ignored
    // and no animation is used.
    if (model->mNumAnimations > 0 && options.animation >= static_cast<int32_t>(model->mNumAnimations)) {
        error = "--animation " + std::to_string(options.animation) + ": the model has " +
                std::to_string(model->mNumAnimations) + " animations (0 to " + std::to_string(model->mNumAnimations - 1) + ")";
        return false;
    }

    const fs::path base(options.base);
    import_context context{*model,
                           options,
                           {options.scale},
                           fs::path(options.model).parent_path(),
                           base.parent_path().empty() ? fs::path(".") : base.parent_path(),
                           base.filename().string(),
                           extension_of(options.model) == ".gltf" || extension_of(options.model) == ".glb",
                           extension_of(options.model) == ".lws" || extension_of(options.model) == ".ase",
                           {}};
    const aiAnimation* animation = model->mNumAnimations > 0 ? model->mAnimations[options.animation] : nullptr;
    report_animations(context, animation);
    const node_motion motion(*model, animation, options.fps);

    object_planner planner(context, motion);
    const std::vector<object_plan> objects = planner.plan();
    // Only the materials of meshes on planned objects are marked, so materials of dropped or
    // unused meshes are not exported.
    std::vector<bool> used(model->mNumMaterials, false);
    for (const object_plan& o : objects)
        for (unsigned m = 0; m < o.node->mNumMeshes; ++m) used[model->mMeshes[o.node->mMeshes[m]]->mMaterialIndex] = true;

    std::error_code made;
    fs::create_directories(context.scene_folder, made);
    exported_materials materials;
    // Materials are exported before any object is written, since a mesh object's chunk takes its
    // material's exported name.
    if (!export_materials(context, used, materials, error)) return false;

    q3d_writer w;
    w.frame_range(0, motion.last_frame());
    std::vector<q3d_material_id> ids;
    // An empty name marks a material that was not exported, and it gets no entry; each id keeps
    // the model's material index.
    for (std::size_t i = 0; i < materials.names.size(); ++i)
        if (!materials.names[i].empty()) ids.push_back({static_cast<int32_t>(i), materials.names[i]});
    w.material_ids(ids);

    skeleton bones;
    bones.motion = &motion;
    const std::unordered_set<const aiNode*> bone_set = bone_nodes(*model);
    // bone_names maps every planned node that a skin names, including bones kept as mesh objects,
    // to its object name; it is filled before write_node_geometry receives it.
    for (const object_plan& o : objects)
        if (bone_set.count(o.node) > 0) bones.bone_names[o.node] = o.name;
    mesh_totals totals;
    for (const object_plan& o : objects) {
        if (o.bone) {
            // A bone starts at its transform relative to the model root at frame 0, as a type 1
            // dummy with no parent.
            const node_pose start = engine_pose(motion.global_at(*o.node, 0), context.space);
            w.dummy_object(o.name, 1, "", file_vec(start.position), {});
            write_bone_tracks(w, o.name, *o.node, motion, context.space);
            continue;
        }
        // All other objects start from their transform relative to their parent at frame 0.
        const node_pose start = engine_pose(motion.local_at(*o.node, 0), context.space);
        if (o.node->mNumMeshes > 0) {
            const std::string& material = materials.names[model->mMeshes[o.node->mMeshes[0]]->mMaterialIndex];
            w.mesh_object(o.name, o.parent, material, file_vec(start.position), {});
            write_node_geometry(w, o.name, *o.node, context, bones, totals);
        } else {
            w.dummy_object(o.name, 0, o.parent, file_vec(start.position), {});
        }
        write_node_tracks(w, o.name, *o.node, motion, context.space);
    }
    summary.cameras = write_cameras(w, context, motion);
    const exported_lights lights = write_lights(w, context, motion);
    w.end();

    // All output files share the base path and differ only in extension.
    const fs::path q3d = options.base + ".Q3D", qxm = options.base + ".QXM", qxl = options.base + ".QXL";
    if (!w.save(q3d.string().c_str())) {
        error = "cannot write " + q3d.string();
        return false;
    }
    if (!write_text(qxm, materials.script, error)) return false;
    summary.files = {q3d.string(), qxm.string()};
    if (lights.count > 0) {
        if (!write_text(qxl, lights.script, error)) return false;
        summary.files.push_back(qxl.string());
    } else {
        // A light script from an earlier import would name lights this scene does not have.
        std::error_code ignored;
        // The removal error is ignored, since a missing file is the usual case.
        fs::remove(qxl, ignored);
    }

    summary.objects = static_cast<int64_t>(objects.size());
    summary.meshes = totals.meshes;
    summary.vertices = totals.vertices;
    summary.faces = totals.faces;
    summary.materials = materials.count;
    summary.textures = materials.textures;
    summary.lights = lights.count;
    summary.last_frame = motion.last_frame();
    summary.warnings = std::move(context.warnings);
    return true;
}
