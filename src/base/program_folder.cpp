/*
 * Finds the program's folder through /proc/self/exe, and the Data folder inside it.
 */
#include "base/program_folder.h"

#include <unistd.h>

std::string program_folder() {
    char path[4096];
    // readlink does not add a terminating zero; the string is built from n bytes, and n <= 0 means
    // no answer.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    std::string folder(path, std::size_t(n));
    std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos) return {};
    // "/prog" has its slash at 0, which is kept so the folder is "/".
    folder.resize(slash == 0 ? 1 : slash);
    return folder;
}

std::string default_data_dir() {
    std::string folder = program_folder();
    if (folder.empty()) return "Data";
    // Avoids "//Data" for a program in the root folder.
    return folder == "/" ? "/Data" : folder + "/Data";
}
