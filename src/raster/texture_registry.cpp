#include <bit>
#include <cstring>
#include <string>

#include "base/fatal_error.h"
#include "display/texture.h"
#include "raster/rasterizer.h"

namespace {

// Textures wrap by masking, so both sides must be powers of two: exactly one bit set in each.
int check_texture(const texture* t, const char* null_message) {
    if (t == nullptr) Debug_Error(error_owner(), null_message);
    if (std::popcount(uint32_t(t->width)) + std::popcount(uint32_t(t->height)) != 2)
        Debug_Error(error_owner(), (std::string(t->name, strnlen(t->name, sizeof t->name)) + " has no power of 2 dimensions").c_str());
    return 0;
}

}  // namespace

int AddUpdate_Texture(texture* t) {
    check_texture(t, "AddUpdate_Texture: texture passed is NULL");
    // The spans read one packed word per texel; a grey picture holds one byte per pixel.
    if (t->format != 2)
        Debug_Error(error_owner(), (std::string(t->name, strnlen(t->name, sizeof t->name)) + " is not a colour picture").c_str());
    return 0;
}

int AddUpdate_AlphaTexture(texture* t) {
    return check_texture(t, "AddUpdate_AlphaTexture: texture passed is NULL");
}
