#include "render_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

run_result run_render(const std::string& args, const fs::path& folder) {
    const fs::path log = fs::temp_directory_path() / ("carnival_render_" + std::to_string(::getpid()) + ".log");
    const std::string command = (folder.empty() ? "" : "cd " + folder.string() + " && ") + std::string(CARNIVAL_RENDER) +
                                " " + args + " > " + log.string() + " 2>&1";
    const int raw = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(log);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

scratch_folder::scratch_folder() : path_(fs::temp_directory_path() / ("carnival_render_" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
}

scratch_folder::~scratch_folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string data_option() { return std::string("--data ") + CARNIVAL_DATA_DIR; }

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
