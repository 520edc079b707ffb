#pragma once
#include <string>

#include "app/command_line.h"

// carnival --preview: the show in a window over its timeline, on a simulated clock the maker drives
// (keys and mouse as command_line_usage lists them). Esc or the window's close ends it with status 0;
// a data folder that cannot be loaded at the start is fatal, as in the show.
[[noreturn]] void run_preview(const command_line& options, const std::string& data_dir);
