/*
 * Resolves a data path whose letter case may differ from the files on disk. It walks the path part
 * by part, keeping parts that exist as written and replacing the others with a case-insensitive
 * match from their folder.
 */
#include "base/data_file.h"

#include <filesystem>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Only ASCII letters are folded; every other byte must match exactly.
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The entry of folder whose name matches name ignoring case; empty when none does.
std::string entry_ignoring_case(const fs::path& folder, const std::string& name) {
    std::error_code error;
    std::string found;
    // An empty folder means the working directory; an error ends the scan with whatever was found
    // so far.
    for (fs::directory_iterator entry(folder.empty() ? fs::path(".") : folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string candidate = entry->path().filename().string();
        // Keeps the smallest match in byte order, so the result does not depend on the order in
        // which the directory lists its entries.
        if (same_ignoring_case(candidate, name) && (found.empty() || candidate < found)) found = candidate;
    }
    return found;
}

}  // namespace

std::string find_data_file(const char* path) {
    std::error_code error;
    if (path == nullptr) return {};
    // An empty path or one that exists as written is returned unchanged.
    if (*path == '\0' || fs::exists(path, error)) return path;
    fs::path resolved;
    for (const fs::path& part : fs::path(path)) {
        const fs::path as_written = resolved / part;
        // Roots, "." and ".." are kept as written, not searched for.
        if (part.has_root_directory() || part.has_root_name() || part == "." || part == ".." ||
            fs::exists(as_written, error)) {
            resolved = as_written;
            continue;
        }
        const std::string match = entry_ignoring_case(resolved, part.string());
        // One unmatched part gives back the original path whole, not a partial resolution.
        if (match.empty()) return path;
        resolved /= match;
    }
    return resolved.string();
}
