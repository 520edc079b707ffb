/*
 * Reads a file into a byte vector in 64 KiB chunks, retrying a failed open with the
 * case-insensitive lookup.
 */
#include "base/whole_file.h"

#include <cstdio>
#include <string>

#include "base/data_file.h"

file_read load_whole_file(const char* path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (!path) return file_read::cannot_open;
    std::FILE* file = std::fopen(path, "rb");
    // The lookup runs only when the path as written cannot be opened.
    if (!file) file = std::fopen(find_data_file(path).c_str(), "rb");
    if (!file) return file_read::cannot_open;
    uint8_t chunk[65536];
    // fread returns 0 at both the end of the file and an error; ferror below tells the two apart.
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    // A read error leaves bytes empty, so callers never see partial content.
    if (failed) bytes.clear();
    return failed ? file_read::read_error : file_read::ok;
}
