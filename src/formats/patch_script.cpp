/*
 * Applies a patch script to patch objects the scene already holds. Each "patch" block's name finds
 * an object through patch_named, and apply_setting sets its step counts or swap_normals. A bad
 * step count or a cut name fails, and the first failure stops all later settings and blocks.
 */
#include "formats/patch_script.h"

#include <string>
#include <string_view>

#include "engine3d/patch_object.h"
#include "engine3d/scene_player.h"
#include "formats/q3d_chunks.h"
#include "formats/script_reader.h"

namespace {

constexpr const char* kOwner = "QXO script loader error";

// The first object of that name, when it is a patch object.
patch_object* patch_named(scene_player& scene, std::string_view name) {
    if (name == Q3D_NO_OBJECT) return nullptr;
    // The first object of that name decides: if it is of another kind the result is null, without
    // searching further.
    for (const auto& o : scene.objects)
        if (o->name == name) return o->kind == OBJECT_PATCH ? static_cast<patch_object*>(o.get()) : nullptr;
    return nullptr;
}

// A step count whose whole part lies in the range, else the failure that names it.
load_failure steps(const char* path, const patch_object& patch, const script_token& key, const script_token& value, float& out) {
    const float n = parse_number(value.view());
    // The test is negated so that a value that is not a number fails too. With a range of 2 to
    // 100, 100.9 passes and is stored as it is, while 101 and 1.99 fail.
    if (!(n >= static_cast<float>(PATCH_MIN_STEPS) && n < static_cast<float>(PATCH_MAX_STEPS + 1)))
        return failure_in(std::string(kOwner) + ": " + std::string(key.view()) + " of \"" + patch.name + "\" is " +
                              std::string(value.view()) + ", not between " + std::to_string(PATCH_MIN_STEPS) + " and " +
                              std::to_string(PATCH_MAX_STEPS),
                          path);
    out = n;
    return {};
}

load_failure apply_setting(const char* path, patch_object& patch, const script_token& key, const script_token& value) {
    if (key == "u_steps") return steps(path, patch, key, value, patch.u_steps);
    if (key == "v_steps") return steps(path, patch, key, value, patch.v_steps);
    // Only an exact "ON" sets 1; unlike the material script, the word is not upper-cased first.
    if (key == "swap_normals") patch.swap_normals = value == "ON" ? 1 : 0;
    return {};
}

}  // namespace

load_failure run_patch_script(std::string_view text, const char* path, scene_player& scene) {
    load_failure failure;
    for_each_block(text, [&](const script_token& word, int pos) {
        if (failure.failed() || !(word == "patch")) return;
        const script_token name = read_quoted(text, pos);
        if (name.truncated) {
            failure = cut_token_failure(kOwner, path);
            return;
        }
        patch_object* patch = patch_named(scene, name.view());
        // A name that is not a patch object skips the block without failing.
        if (patch == nullptr) return;
        for_each_setting(text, pos, [&](const script_token& key, int at) {
            if (!failure.failed()) failure = apply_setting(path, *patch, key, read_quoted(text, at));
        });
    });
    return failure;
}

load_failure load_patch_script(const char* path, scene_player& scene) {
    std::string text;
    if (load_failure failure = allocQXM(path, text); failure.failed()) return failure;
    return run_patch_script(text, path, scene);
}
