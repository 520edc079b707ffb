#pragma once
#include <string>

// What the command line asks for. Without any of --windowed, --fullscreen, --no-sound the setup dialog
// runs; with any of them it is skipped and the others take the dialog's defaults (full screen, sound).
// --preview opens the previewer instead of the show (no dialog; --no-sound and --data apply), and
// --check-data loads a data folder without a window to check it.
struct command_line {
    bool show_dialog = true;
    bool full_screen = true;
    bool sound_off = false;
    std::string data_dir;  // empty: the Data folder beside the program
    bool help = false;
    bool preview = false;
    double preview_at = -1.0;  // --at: the previewer opens paused at this second of the loop; < 0: plays from 0
    int preview_scale = 2;     // --scale: the frame's magnification in the previewer
    std::string check_dir;     // --check-data: the folder to check
    std::string error;         // non-empty: the arguments are unusable, this says why
};

command_line parse_command_line(int argc, const char* const* argv);

// The --help text.
const char* command_line_usage();
