#pragma once
// carnival-render run as a program by the tests: its exit status and output, and scratch folders.
#include <filesystem>
#include <string>
#include <vector>

struct run_result {
    int status;
    std::string output;  // stdout and stderr
};

// Runs carnival-render with the arguments (a shell command line), in the working folder given (the log of
// a fatal error goes there) or in this one.
run_result run_render(const std::string& args, const std::filesystem::path& folder = {});

std::string file_bytes(const std::filesystem::path& path);

// A folder of its own for the test process, removed at the end.
class scratch_folder {
public:
    scratch_folder();
    ~scratch_folder();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// "--data <the generated Data folder>".
std::string data_option();

// The file names in the folder, sorted.
std::vector<std::string> names_in(const std::filesystem::path& folder);
