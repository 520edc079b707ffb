/*
 * Chooses the reader for a texture file from its extension, ignoring case, and passes the texture
 * to read_picture_file with that decoder.
 */
#include "display/texture.h"

#include "display/jpeg_reader.h"
#include "display/pcx_reader.h"
#include "display/png_reader.h"

#include <cctype>
#include <string>
#include <string_view>

load_failure texture::load(const char* path, int layout, const char* missing) {
    // A null path goes straight to read_picture_file with the PNG decoder, so the missing-file
    // handling there decides the result.
    if (!path) return read_picture_file(*this, path, layout, png_decoder, missing);
    // The extension follows the last dot of the file name itself, so dots in folder names
    // ("../Data/a.png", "dir.v2/b.jpg") do not count.
    const std::string_view p(path);
    const std::size_t dot = p.rfind('.');
    const std::size_t separator = p.find_last_of("/\\");
    // "dir.v2/b" has its last dot before the last separator, so it counts as having no extension,
    // just like "a" with no dot at all.
    if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator)) {
        return {std::string("texture::load error: ") + path + " file has no extention! (only .PNG, .JPG, .PCX are valid)", true};
    }
    std::string extension(p.substr(dot + 1));
    for (char& c : extension) c = char(std::toupper(static_cast<unsigned char>(c)));

    // After upper-casing, "a.Png" matches PNG, and both "JPG" and "JPEG" select the JPEG reader.
    const picture_decoder* decoder = extension == "PNG"                         ? &png_decoder
                                     : extension == "JPG" || extension == "JPEG" ? &jpeg_decoder
                                     : extension == "PCX"                        ? &pcx_decoder
                                                                                 : nullptr;
    if (!decoder) {
        return failure_in("texture::load error: extension " + extension + " is not supported! (only .PNG, .JPG, .PCX are allowed)",
                          path, true);
    }
    return read_picture_file(*this, path, layout, *decoder, missing);
}
