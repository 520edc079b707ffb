#include "app/command_line.h"

#include <cstring>

command_line parse_command_line(int argc, const char* const* argv) {
    command_line result;
    bool windowed = false, full_screen = false;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--windowed") == 0) {
            windowed = true;
        } else if (std::strcmp(a, "--fullscreen") == 0) {
            full_screen = true;
        } else if (std::strcmp(a, "--no-sound") == 0) {
            result.sound_off = true;
            result.show_dialog = false;
        } else if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            result.help = true;
        } else if (std::strcmp(a, "--data") == 0) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                result.error = "option --data needs a folder";
                return result;
            }
            result.data_dir = argv[++i];
        } else if (std::strncmp(a, "--data=", 7) == 0 && a[7] != '\0') {
            result.data_dir = a + 7;
        } else {
            result.error = std::string("unknown option '") + a + "'";
            return result;
        }
    }
    if (windowed && full_screen) {
        result.error = "--windowed and --fullscreen exclude each other";
        return result;
    }
    if (windowed || full_screen) {
        result.show_dialog = false;
        result.full_screen = full_screen;
    }
    while (result.data_dir.size() > 1 && result.data_dir.back() == '/') result.data_dir.pop_back();
    return result;
}

const char* command_line_usage() {
    return "Usage: carnival [--windowed | --fullscreen] [--no-sound] [--data DIR] [--help]\n"
           "Plays the Pixel carnival intro. Without options a setup dialog chooses the output.\n"
           "  --windowed    play in a 320x240 window (skips the setup dialog)\n"
           "  --fullscreen  play full screen (skips the setup dialog)\n"
           "  --no-sound    play without music (skips the setup dialog)\n"
           "  --data DIR    read the data files from DIR instead of the Data folder beside the program\n"
           "  --help        show this text\n"
           "Esc or F12 starts the ending; a left click closes at once.\n";
}
