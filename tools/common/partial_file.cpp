/*
 * Pairs the path asked for with PATH.partial. The caller writes into temporary(), commit() renames
 * it over the path, and the destructor deletes the temporary file unless the rename succeeded.
 */
#include "partial_file.h"

#include <filesystem>
#include <system_error>

partial_file::partial_file(std::string path) : path_(std::move(path)), temporary_(path_ + ".partial") {}

partial_file::~partial_file() {
    std::error_code ignored;
    if (!committed_) std::filesystem::remove(temporary_, ignored);
}

bool partial_file::commit(std::string& error) {
    std::error_code failed;
    std::filesystem::rename(temporary_, path_, failed);
    if (failed) {
        error = "cannot name the finished file " + path_ + ": " + failed.message();
        return false;
    }
    committed_ = true;
    return true;
}
