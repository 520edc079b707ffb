#include "formats/script_textures.h"

#include <string>

#include "engine3d/scene_player.h"
#include "formats/scene_picture_path.h"

texture& new_script_texture(scene_player& scene) { return scene.script_textures.emplace_back(); }

load_failure load_script_picture(texture& target, const char* script_path, const script_token& name,
                                 const char* owner, const char* missing) {
    if (name.truncated) return cut_token_failure(owner);
    std::string failure;
    switch (target.read(scene_picture_path(script_path, name.view()).c_str(), 2, failure)) {
        case picture_status::read: return {};
        case picture_status::cannot_open: return {missing};
        case picture_status::failed: break;
    }
    return {failure, true};
}
