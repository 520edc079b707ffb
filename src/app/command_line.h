#pragma once
#include <string>

// What the command line asks for. Without any of --windowed, --fullscreen, --no-sound the setup dialog
// runs; with any of them it is skipped and the others take the dialog's defaults (full screen, sound).
struct command_line {
    bool show_dialog = true;
    bool full_screen = true;
    bool sound_off = false;
    std::string data_dir;  // empty: the Data folder beside the program
    bool help = false;
    std::string error;     // non-empty: the arguments are unusable, this says why
};

command_line parse_command_line(int argc, const char* const* argv);

// The --help text.
const char* command_line_usage();
