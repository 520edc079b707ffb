#include "display/texture.h"

#include "base/fatal_error.h"
#include "display/jpeg_reader.h"
#include "display/pcx_reader.h"
#include "display/png_reader.h"

#include <cctype>
#include <string>
#include <string_view>

int texture::load(const char* path, int layout) {
    if (!path) return -1;
    // The extension follows the last dot of the file name itself, so dots in folder names
    // ("../Data/a.png", "dir.v2/b.jpg") do not count.
    const std::string_view p(path);
    const std::size_t dot = p.rfind('.');
    const std::size_t separator = p.find_last_of("/\\");
    if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator)) {
        const std::string text =
            std::string("texture::load error: ") + path + " file has no extention! (only .PNG, .JPG, .PCX are valid)";
        Debug_Error(error_owner(), text.c_str());
    }
    std::string extension(p.substr(dot + 1));
    for (char& c : extension) c = char(std::toupper(static_cast<unsigned char>(c)));

    if (extension == "PNG") return read_png(*this, path, layout);
    if (extension == "JPG" || extension == "JPEG") return read_jpeg(*this, path, layout);
    if (extension == "PCX") return read_pcx(*this, path, layout);
    const std::string text = "texture::load error: extension " + extension +
                             " is not supported! (only .PNG, .JPG, .PCX are allowed)";
    Debug_Error(error_owner(), text.c_str());
}
