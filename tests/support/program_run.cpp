/*
 * Runs the project's programs through the shell for tests and gives each test a folder of its own.
 * run_program sends stdout and stderr to a temporary log named by the process id, waits in
 * std::system, then reads the log and deletes it. scratch_folder names its folder after the
 * current test, or the suite during set-up, plus the process id.
 */
#include "program_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

run_result run_program(const std::string& program, const std::string& args, const fs::path& folder) {
    const fs::path log = fs::temp_directory_path() / ("carnival_run_" + std::to_string(::getpid()) + ".log");
    const std::string command =
        (folder.empty() ? "" : "cd " + folder.string() + " && ") + program + " " + args + " > " + log.string() + " 2>&1";
    const int raw = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(log);
    // A program ended by a signal has no exit status, so it reports -1.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

scratch_folder::scratch_folder() {
    // Made by a test, or by a suite's set-up, where there is no current test yet.
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    const auto* test = unit.current_test_info();
    const auto* suite = unit.current_test_suite();
    const std::string owner = test ? std::string(test->test_suite_name()) + "_" + test->name()
                                   : std::string(suite ? suite->name() : "suite");
    path_ = fs::temp_directory_path() / ("carnival_scratch_" + std::to_string(::getpid()) + "_" + owner);
    // Clears whatever an earlier run with the same name left, so the folder starts empty.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

scratch_folder::~scratch_folder() {
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ignored);
}

std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting lets tests compare lists as they stand.
    std::sort(names.begin(), names.end());
    return names;
}
