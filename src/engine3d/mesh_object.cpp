/*
 * Links a loaded mesh into the scene: it assigns missing materials, counts faces per material and
 * resolves the skin's bone names to objects.
 */
#include "engine3d/mesh_object.h"

#include "engine3d/scene_player.h"

load_failure mesh_object::link(scene_player& scene) {
    for (face3D& f : faces) {
        if (f.mat == nullptr) f.mat = default_material != nullptr ? default_material : scene.builtin_for_scene();
        // Transparent faces count toward the scene's deferred reserve, not toward their material's
        // face capacity.
        if (f.mat->flags & MATERIAL_TRANSPARENT) {
            ++scene.deferred_reserve;
        } else {
            ++f.mat->face_capacity;
        }
    }
    skin_bones.assign(skin_bone_names.size(), nullptr);
    for (size_t i = 0; i < skin_bone_names.size(); ++i) {
        scene_object* bone = scene.find_object(skin_bone_names[i].c_str());
        skin_bones[i] = bone;
        if (bone != nullptr) bone->skin_owner = this;
    }
    return {};
}
