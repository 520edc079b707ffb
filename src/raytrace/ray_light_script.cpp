/*
 * Applies a light script to a ray scene that is already loaded. Each "light" block whose quoted
 * name matches a scene light sets that light's flare scales, radii and flare picture. Blocks
 * naming no light, and unknown keys, are passed over. Reader and loader errors travel as
 * exceptions and come back as one load_failure.
 */
#include "raytrace/ray_light_script.h"

#include "formats/q3d_payload.h"
#include "formats/script_reader.h"
#include "raytrace/ray_pictures.h"
#include "raytrace/ray_scene.h"

namespace {

const script_token& whole(const script_token& token) {
    // A truncated token fails here, so nothing is matched on a shortened name.
    if (token.truncated) q3d_fail("QXL ray light script: a name or value is longer than 29 characters");
    return token;
}

omni_light* light_named(ray_scene& scene, std::string_view name) {
    // When names repeat, the first light with that name wins.
    for (omni_light& l : scene.lights)
        if (l.name == name) return &l;
    return nullptr;
}

void set_flare(ray_scene& scene, omni_light& light, const script_token& value, const ray_picture_loader& load) {
    const std::string_view name = whole(value).view();
    const std::string extension = picture_extension(name);
    // Any other extension sets nothing and keeps the light's earlier flare.
    if (extension != "JPG" && extension != "PCX") return;
    // The light only points at the new texture once the load has succeeded.
    texture& flare = scene.light_textures.emplace_back();
    const std::string missing = extension + " loader error: file not found!";
    if (load_failure failure = load(flare, name, missing.c_str()); failure.failed()) throw failure;
    light.flare_texture = &flare;
}

}  // namespace

load_failure apply_ray_light_script(ray_scene& scene, std::string_view text, const char* path,
                                    const ray_picture_loader& load_picture) {
    try {
        for_each_block(text, [&](const script_token& word, int pos) {
            if (!(word == "light")) return;
            omni_light* light = light_named(scene, whole(read_quoted(text, pos)).view());
            if (light == nullptr) return;
            for_each_setting(text, pos, [&](const script_token& key, int at) {
                const script_token value = read_quoted(text, at);
                if (key == "scale_x") light->flare_scale_x = parse_number(value.view());
                else if (key == "scale_y") light->flare_scale_y = parse_number(value.view());
                else if (key == "near_radius") light->near_radius = parse_number(value.view());
                else if (key == "far_radius") light->far_radius = parse_number(value.view());
                else if (key == "texture") set_flare(scene, *light, value, load_picture);
            });
        });
    } catch (const q3d_error& e) {
        // Reader errors carry no file, so the script's path is attached here.
        return failure_in(e.message, path);
    } catch (const load_failure& failure) {
        return failure;
    }
    return {};
}
