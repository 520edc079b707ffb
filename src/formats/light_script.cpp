#include "formats/light_script.h"

#include <string>
#include <string_view>

#include "base/fatal_error.h"
#include "engine3d/scene_player.h"
#include "formats/scene_picture_path.h"
#include "formats/script_reader.h"
#include "formats/script_textures.h"

namespace {

constexpr const char* kOwner = "QXL script loader error";

omni_light* light_named(scene_player& scene, std::string_view name) {
    for (omni_light& l : scene.lights)
        if (l.name == name) return &l;
    return nullptr;
}

void apply_setting(omni_light& light, const char* path, const script_token& key, const script_token& value) {
    if (key == "scale_x") {
        light.flare_scale_x = parse_number(value.view());
    } else if (key == "scale_y") {
        light.flare_scale_y = parse_number(value.view());
    } else if (key == "near_radius") {
        light.near_radius = parse_number(value.view());
    } else if (key == "far_radius") {
        light.far_radius = parse_number(value.view());
    } else if (key == "texture") {
        if (value == "NONE") return;
        // Flares are never shared: every setting loads a picture of its own.
        texture& flare = new_script_texture();
        const std::string file = scene_picture_path(path, whole_token(value, kOwner).view());
        if (flare.load(file.c_str(), 2) != 0)
            fatal_error(error_owner(), "QXL script loader error: texture(flare) file not found!");
        light.flare_texture = &flare;
    }
}

}  // namespace

void load_light_script(const char* path, scene_player& scene) {
    const std::string text = allocQXM(path);
    for_each_block(text, [&](const script_token& word, int pos) {
        if (!(word == "light")) return;
        omni_light* light = light_named(scene, whole_token(read_quoted(text, pos), kOwner).view());
        if (light == nullptr) return;
        for_each_setting(text, pos, [&](const script_token& key, int at) {
            apply_setting(*light, path, key, read_quoted(text, at));
        });
    });
}
