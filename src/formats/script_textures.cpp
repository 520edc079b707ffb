#include "formats/script_textures.h"

#include <deque>

texture& new_script_texture() {
    static std::deque<texture> textures;
    return textures.emplace_back();
}
