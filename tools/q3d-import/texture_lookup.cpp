#include "texture_lookup.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Folders searched below a starting folder: enough for "textures/" or "maps/diffuse/" layouts, not
// so many that a model placed in a large tree takes long.
constexpr int kDepth = 3;
constexpr int kMaxEntries = 20000;

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool is_file(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The file of that name (compared in lower case) in the folder or up to kDepth folders below.
fs::path search(const fs::path& folder, const std::string& name_lower) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error))
        if (lower(it->path().filename().string()) == name_lower && is_file(it->path())) return it->path();
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    int entries = 0;
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (++entries > kMaxEntries) break;
        if (it.depth() >= kDepth) it.disable_recursion_pending();
        if (lower(it->path().filename().string()) == name_lower && is_file(it->path())) return it->path();
    }
    return {};
}

}  // namespace

fs::path find_texture_file(const fs::path& model_folder, const std::string& written, bool& moved) {
    moved = false;
    std::string path = written;
    std::replace(path.begin(), path.end(), '\\', '/');
    const fs::path as_written(path);
    const fs::path direct = as_written.is_absolute() ? as_written : model_folder / as_written;
    if (is_file(direct)) return direct;

    const std::size_t slash = path.find_last_of('/');
    const std::string name = lower(slash == std::string::npos ? path : path.substr(slash + 1));
    if (name.empty()) return {};
    const fs::path here = model_folder.empty() ? fs::path(".") : model_folder;
    fs::path found = search(here, name);
    if (found.empty()) {
        std::error_code error;
        const fs::path parent = fs::absolute(here, error).parent_path();
        if (!error && !parent.empty() && parent != fs::absolute(here, error)) found = search(parent, name);
    }
    moved = !found.empty();
    return found;
}
