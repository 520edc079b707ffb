#include "formats/dummy_script.h"

#include <string>
#include <string_view>

#include "base/fatal_error.h"
#include "display/decoded_picture.h"
#include "engine3d/scene_player.h"
#include "formats/q3d_chunks.h"
#include "formats/scene_picture_path.h"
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

texture* dummy_texture(scene_player& scene, const char* path, const script_token& value) {
    const std::string_view name = whole_token(value, kOwner).view();
    if (texture* shared = dummy_texture_named(scene, name)) return shared;
    texture& loaded = new_script_texture();
    if (loaded.load(scene_picture_path(path, name).c_str(), 2) != 0)
        fatal_error(error_owner(), "QXD script loader error: texture(flare) file not found!");
    // The texture keeps the name as the script gives it (the readers keep the whole path, or none for
    // a PNG), so sharing goes by that short name whatever the picture's format and folder.
    set_texture_name(loaded, value.text);
    return &loaded;
}

void apply_setting(scene_player& scene, scene_object& dummy, const char* path, const script_token& key,
                   const script_token& value) {
    if (key == "scale_x") {
        dummy.flare_scale_x = parse_number(value.view());
    } else if (key == "scale_y") {
        dummy.flare_scale_y = parse_number(value.view());
    } else if (key == "texture") {
        if (value == "NONE") return;
        dummy.flare_texture = dummy_texture(scene, path, value);
    }
}

}  // namespace

void load_dummy_script(const char* path, scene_player& scene) {
    const std::string text = allocQXM(path);
    for_each_block(text, [&](const script_token& word, int pos) {
        if (!(word == "dummy")) return;
        scene_object* dummy = dummy_named(scene, whole_token(read_quoted(text, pos), kOwner).view());
        if (dummy == nullptr) return;
        for_each_setting(text, pos, [&](const script_token& key, int at) {
            apply_setting(scene, *dummy, path, key, read_quoted(text, at));
        });
    });
}
