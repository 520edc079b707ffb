#include "formats/dummy_script.h"

#include <string>
#include <string_view>

#include "display/decoded_picture.h"
#include "engine3d/scene_player.h"
#include "formats/q3d_chunks.h"
#include "formats/script_reader.h"
#include "formats/script_textures.h"

namespace {

constexpr const char* kOwner = "QXD script loader error";

// The first object of that name, when it is a dummy: the settings mean nothing to other kinds.
scene_object* dummy_named(scene_player& scene, std::string_view name) {
    if (name == Q3D_NO_OBJECT) return nullptr;
    for (const auto& o : scene.objects)
        if (o->name == name) return o->kind == OBJECT_DUMMY ? o.get() : nullptr;
    return nullptr;
}

load_failure set_dummy_texture(scene_player& scene, scene_object& dummy, const char* path, const script_token& value) {
    if (value.truncated) return cut_token_failure(kOwner, path);
    if (texture* shared = dummy_texture_named(scene, value.view())) {
        dummy.flare_texture = shared;
        return {};
    }
    texture& loaded = new_script_texture(scene);
    const load_failure failure =
        load_script_picture(loaded, path, value, kOwner, "QXD script loader error: texture(flare) file not found!");
    if (failure.failed()) return failure;
    // The texture keeps the name as the script gives it (the readers keep the whole path, or none for
    // a PNG), so sharing goes by that short name whatever the picture's format and folder.
    set_texture_name(loaded, value.text);
    dummy.flare_texture = &loaded;
    return {};
}

load_failure apply_setting(scene_player& scene, scene_object& dummy, const char* path, const script_token& key,
                           const script_token& value) {
    if (key == "scale_x") {
        dummy.flare_scale_x = parse_number(value.view());
    } else if (key == "scale_y") {
        dummy.flare_scale_y = parse_number(value.view());
    } else if (key == "texture" && !(value == "NONE")) {
        return set_dummy_texture(scene, dummy, path, value);
    }
    return {};
}

}  // namespace

load_failure run_dummy_script(std::string_view text, const char* path, scene_player& scene) {
    load_failure failure;
    for_each_block(text, [&](const script_token& word, int pos) {
        if (failure.failed() || !(word == "dummy")) return;
        const script_token name = read_quoted(text, pos);
        if (name.truncated) {
            failure = cut_token_failure(kOwner, path);
            return;
        }
        scene_object* dummy = dummy_named(scene, name.view());
        if (dummy == nullptr) return;
        for_each_setting(text, pos, [&](const script_token& key, int at) {
            if (!failure.failed()) failure = apply_setting(scene, *dummy, path, key, read_quoted(text, at));
        });
    });
    return failure;
}

load_failure load_dummy_script(const char* path, scene_player& scene) {
    std::string text;
    if (load_failure failure = allocQXM(path, text); failure.failed()) return failure;
    return run_dummy_script(text, path, scene);
}
