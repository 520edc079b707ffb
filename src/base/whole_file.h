#pragma once
#include <cstdint>
#include <vector>

// Reading a data file whole, so that its parsers work on memory and check every read against its size.

enum class file_read {
    ok,
    cannot_open,  // missing, or no permission
    read_error,   // opened, but reading failed (a folder, an I/O error)
};

// Replaces bytes with the whole content of the file at path; a path that names no file is looked up
// again ignoring the letter case of its file name (find_data_file).
file_read load_whole_file(const char* path, std::vector<uint8_t>& bytes);
