#include "formats/patch_script.h"

#include <string>
#include <string_view>

#include "base/fatal_error.h"
#include "engine3d/patch_object.h"
#include "engine3d/scene_player.h"
#include "formats/q3d_chunks.h"
#include "formats/script_reader.h"

namespace {

constexpr const char* kOwner = "QXO script loader error";

// The first object of that name, when it is a patch object.
patch_object* patch_named(scene_player& scene, std::string_view name) {
    if (name == Q3D_NO_OBJECT) return nullptr;
    for (const auto& o : scene.objects)
        if (o->name == name) return o->kind == OBJECT_PATCH ? static_cast<patch_object*>(o.get()) : nullptr;
    return nullptr;
}

float steps(const patch_object& patch, const script_token& key, const script_token& value) {
    const float n = parse_number(value.view());
    if (!(n >= static_cast<float>(PATCH_MIN_STEPS) && n < static_cast<float>(PATCH_MAX_STEPS + 1))) {
        const std::string message = std::string(kOwner) + ": " + std::string(key.view()) + " of \"" + patch.name +
                                    "\" is " + std::string(value.view()) + ", not between " +
                                    std::to_string(PATCH_MIN_STEPS) + " and " + std::to_string(PATCH_MAX_STEPS);
        fatal_error(error_owner(), message.c_str());
    }
    return n;
}

void apply_setting(patch_object& patch, const script_token& key, const script_token& value) {
    if (key == "u_steps") {
        patch.u_steps = steps(patch, key, value);
    } else if (key == "v_steps") {
        patch.v_steps = steps(patch, key, value);
    } else if (key == "swap_normals") {
        patch.swap_normals = value == "ON" ? 1 : 0;
    }
}

}  // namespace

void load_patch_script(const char* path, scene_player& scene) {
    const std::string text = allocQXM(path);
    for_each_block(text, [&](const script_token& word, int pos) {
        if (!(word == "patch")) return;
        patch_object* patch = patch_named(scene, whole_token(read_quoted(text, pos), kOwner).view());
        if (patch == nullptr) return;
        for_each_setting(text, pos, [&](const script_token& key, int at) { apply_setting(*patch, key, read_quoted(text, at)); });
    });
}
