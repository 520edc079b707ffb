#include "display/texture.h"

#include "base/fatal_error.h"
#include "display/jpeg_reader.h"
#include "display/pcx_reader.h"
#include "display/png_reader.h"

#include <cctype>
#include <string>
#include <string_view>

picture_status texture::read(const char* path, int layout, std::string& failure) {
    if (!path) return picture_status::cannot_open;
    // The extension follows the last dot of the file name itself, so dots in folder names
    // ("../Data/a.png", "dir.v2/b.jpg") do not count.
    const std::string_view p(path);
    const std::size_t dot = p.rfind('.');
    const std::size_t separator = p.find_last_of("/\\");
    if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator)) {
        failure = std::string("texture::load error: ") + path + " file has no extention! (only .PNG, .JPG, .PCX are valid)";
        return picture_status::failed;
    }
    std::string extension(p.substr(dot + 1));
    for (char& c : extension) c = char(std::toupper(static_cast<unsigned char>(c)));

    const picture_decoder* decoder = extension == "PNG"                         ? &png_decoder
                                     : extension == "JPG" || extension == "JPEG" ? &jpeg_decoder
                                     : extension == "PCX"                        ? &pcx_decoder
                                                                                 : nullptr;
    if (!decoder) {
        failure = "texture::load error: extension " + extension + " is not supported! (only .PNG, .JPG, .PCX are allowed)";
        return picture_status::failed;
    }
    return read_picture_file(*this, path, layout, *decoder, failure);
}

int texture::load(const char* path, int layout) {
    std::string failure;
    const picture_status status = read(path, layout, failure);
    if (status == picture_status::failed) Debug_Error(error_owner(), failure.c_str());
    return status == picture_status::read ? 0 : -1;
}
