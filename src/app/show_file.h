#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "app/show_programme.h"

// The show file, show.toml in the data folder: its reading into a programme, and what is wrong with it.

inline constexpr const char* show_file_name = "show.toml";

// One thing wrong with a show file, where it stands.
struct show_problem {
    show_source where;
    std::string what;
};

// "FILE:LINE:COLUMN: WHAT" (without the line and column when the problem has no place in the file).
std::string describe(const show_problem& problem, std::string_view file);

// Reads the text of a show file. Every problem found is returned, not only the first; the programme is
// usable only when none is. Settings the file leaves out keep the programme's defaults.
std::vector<show_problem> read_show_file(std::string_view text, show_programme& programme);
