#include "formats/script_textures.h"

#include <deque>

#include "engine3d/scene_player.h"

texture& new_script_texture() {
    static std::deque<texture> textures;
    return textures.emplace_back();
}

texture* dummy_texture_named(scene_player& scene, std::string_view name) {
    texture* found = nullptr;
    for (const auto& o : scene.objects)
        if (o->kind == OBJECT_DUMMY && o->flare_texture != nullptr && std::string_view(o->flare_texture->name) == name)
            found = o->flare_texture;
    return found;
}
