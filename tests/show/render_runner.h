#pragma once
#include <filesystem>
#include <string>

// carnival-render run as a program by the tests, on the generated data.

struct run_result {
    int status;          // the exit status, or -1 when it did not exit
    std::string output;  // stdout and stderr
};

// Runs carnival-render with these arguments (a shell command line).
run_result run_render(const std::string& args);

// "--data DIR" for the generated data folder.
std::string data_option();

std::string file_bytes(const std::filesystem::path& path);

// A folder of its own for the files of one test, removed with its contents.
class scratch_folder {
public:
    scratch_folder();
    ~scratch_folder();
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
