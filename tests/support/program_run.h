#pragma once
// Running the project's programs from tests: their exit status and output, and folders to work in.
#include <filesystem>
#include <string>
#include <vector>

struct run_result {
    int status;          // the exit status, -1 when the program did not exit by itself
    std::string output;  // stdout and stderr
};

// Runs program with the arguments (a shell command line tail) in the working folder given, or in this one.
run_result run_program(const std::string& program, const std::string& args, const std::filesystem::path& folder = {});

// A fresh, empty folder for the running test (or suite set-up), removed when it goes.
class scratch_folder {
public:
    scratch_folder();
    ~scratch_folder();
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

std::string file_bytes(const std::filesystem::path& path);

// The file names in the folder, sorted.
std::vector<std::string> names_in(const std::filesystem::path& folder);
