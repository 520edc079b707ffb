#pragma once
// carnival-render run as a program by the tests.
#include <filesystem>
#include <string>

#include "program_run.h"

// Runs carnival-render with the arguments (a shell command line), in the working folder given (the log of
// a fatal error goes there) or in this one.
run_result run_render(const std::string& args, const std::filesystem::path& folder = {});

// "--data <the generated Data folder>".
std::string data_option();
