/*
 * Gives scene scripts their picture helpers. New textures are appended to the scene's
 * script_textures list. A named picture is resolved against the script's folder and read by the
 * given decoder or by the texture's own loader. Dummy flare textures are found by name so that
 * others can share them.
 */
#include "formats/script_textures.h"

#include <string>

#include "engine3d/scene_player.h"
#include "formats/scene_picture_path.h"

texture& new_script_texture(scene_player& scene) { return scene.script_textures.emplace_back(); }

load_failure load_script_picture(texture& target, const char* script_path, const script_token& name,
                                 const char* owner, const char* missing, const picture_decoder* decoder) {
    // A cut name fails before any path is built, so no file is opened for it.
    if (name.truncated) return cut_token_failure(owner, script_path);
    const std::string path = scene_picture_path(script_path, name.view());
    return decoder ? read_picture_file(target, path.c_str(), 2, *decoder, missing) : target.load(path.c_str(), 2, missing);
}

texture* dummy_texture_named(scene_player& scene, std::string_view name) {
    texture* found = nullptr;
    // Every object is scanned and found is overwritten, so the last matching dummy wins rather
    // than the first.
    for (const auto& o : scene.objects)
        if (o->kind == OBJECT_DUMMY && o->flare_texture != nullptr && std::string_view(o->flare_texture->name) == name)
            found = o->flare_texture;
    return found;
}
