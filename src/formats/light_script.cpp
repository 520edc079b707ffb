/*
 * Applies a light script to a scene's lights: run_light_script walks each "light" block, finds the
 * light by its quoted name and passes each key and quoted value to apply_setting, which sets flare
 * scales, near and far radii, or loads a flare texture. load_light_script reads the file first.
 * The first failure is kept, and later blocks and settings are skipped.
 */
#include "formats/light_script.h"

#include <string_view>

#include "engine3d/scene_player.h"
#include "formats/script_reader.h"
#include "formats/script_textures.h"

namespace {

constexpr const char* kOwner = "QXL script loader error";

// Returns the first light of that name; a name with no match gives null, and its block is skipped.
omni_light* light_named(scene_player& scene, std::string_view name) {
    for (omni_light& l : scene.lights)
        if (l.name == name) return &l;
    return nullptr;
}

load_failure apply_setting(scene_player& scene, omni_light& light, const char* path, const script_token& key,
                           const script_token& value) {
    if (key == "scale_x") {
        light.flare_scale_x = parse_number(value.view());
    } else if (key == "scale_y") {
        light.flare_scale_y = parse_number(value.view());
    } else if (key == "near_radius") {
        light.near_radius = parse_number(value.view());
    } else if (key == "far_radius") {
        light.far_radius = parse_number(value.view());
    } else if (key == "texture" && !(value == "NONE")) {
        // Flares are never shared: every setting loads a picture of its own.
        texture& flare = new_script_texture(scene);
        const load_failure failure =
            load_script_picture(flare, path, value, kOwner, "QXL script loader error: texture(flare) file not found!");
        if (!failure.failed()) light.flare_texture = &flare;
        return failure;
    }
    // Unknown keys, and a texture of NONE, are ignored without failure.
    return {};
}

}  // namespace

load_failure run_light_script(std::string_view text, const char* path, scene_player& scene) {
    load_failure failure;
    for_each_block(text, [&](const script_token& word, int pos) {
        // Once a failure is set, the remaining blocks are still walked but do nothing.
        if (failure.failed() || !(word == "light")) return;
        const script_token name = read_quoted(text, pos);
        // A name that is cut short fails the whole script.
        if (name.truncated) {
            failure = cut_token_failure(kOwner, path);
            return;
        }
        omni_light* light = light_named(scene, name.view());
        if (light == nullptr) return;
        for_each_setting(text, pos, [&](const script_token& key, int at) {
            if (!failure.failed()) failure = apply_setting(scene, *light, path, key, read_quoted(text, at));
        });
    });
    return failure;
}

load_failure load_light_script(const char* path, scene_player& scene) {
    std::string text;
    if (load_failure failure = allocQXM(path, text); failure.failed()) return failure;
    return run_light_script(text, path, scene);
}
