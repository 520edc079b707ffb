#include "base/whole_file.h"

#include <cstdio>

file_read read_whole_file(const char* path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) return file_read::cannot_open;
    uint8_t chunk[65536];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) bytes.clear();
    return failed ? file_read::read_error : file_read::ok;
}
