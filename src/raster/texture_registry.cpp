#include <bit>
#include <cstring>
#include <string>

#include "display/texture.h"
#include "raster/rasterizer.h"

namespace {

std::string name_of(const texture& t) { return std::string(t.name, strnlen(t.name, sizeof t.name)); }

// Textures wrap by masking, so both sides must be powers of two: exactly one bit set in each.
load_failure check_texture(const texture* t, const char* null_message) {
    if (t == nullptr) return {null_message, true};
    if (std::popcount(uint32_t(t->width)) + std::popcount(uint32_t(t->height)) != 2)
        return {name_of(*t) + " has no power of 2 dimensions", true};
    return {};
}

}  // namespace

load_failure AddUpdate_Texture(const texture* t) {
    if (load_failure failure = check_texture(t, "AddUpdate_Texture: texture passed is NULL"); failure.failed())
        return failure;
    // The spans read one packed word per texel; a grey picture holds one byte per pixel.
    if (t->format != 2) return {name_of(*t) + " is not a colour picture", true};
    return {};
}

load_failure AddUpdate_AlphaTexture(const texture* t) {
    return check_texture(t, "AddUpdate_AlphaTexture: texture passed is NULL");
}
