/*
 * Turns argv into a command_line. Each argument is matched in turn against the flags and the
 * value-taking options, and the first unusable one stops the parse with result.error set. The
 * checks after the loop reject conflicting combinations and settle show_dialog and full_screen.
 * value_of accepts both "--opt value" and "--opt=value"; parse_number accepts only text that
 * strtod reads entirely as a finite number.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/intro_schedule.h"

namespace {

// The value of an option that takes one: the next argument, or the part after '='.
const char* value_of(const char* option, int argc, const char* const* argv, int& i) {
    const std::size_t n = std::strlen(option);
    const char* a = argv[i];
    if (std::strncmp(a, option, n) != 0) return nullptr;
    if (a[n] == '=') return a + n + 1;
    // A longer argument sharing the prefix, such as "--datax", is not this option: nullptr lets
    // the later branches, or finally the unknown-option error, deal with it.
    if (a[n] != '\0') return nullptr;
    // Advancing i consumes the value, so the caller's loop skips it. At the end of argv the value
    // is "", which the callers report as missing; for --at and --scale it fails parse_number
    // instead.
    return i + 1 < argc ? argv[++i] : "";
}

bool parse_number(const char* text, double& out) {
    char* end = nullptr;
    // errno is cleared first so that an ERANGE left by an earlier call cannot fail a good number.
    errno = 0;
    out = std::strtod(text, &end);
    // Rejects empty text, trailing characters such as "5s", out-of-range values, and inf or nan,
    // which strtod would otherwise return.
    return end != text && *end == '\0' && errno != ERANGE && std::isfinite(out);
}

}  // namespace

command_line parse_command_line(int argc, const char* const* argv) {
    command_line result;
    bool windowed = false, full_screen = false, at = false, scale = false;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const char* value = nullptr;
        double number = 0;
        if (std::strcmp(a, "--windowed") == 0) {
            windowed = true;
        } else if (std::strcmp(a, "--fullscreen") == 0) {
            full_screen = true;
        } else if (std::strcmp(a, "--no-sound") == 0) {
            result.sound_off = true;
            // --no-sound alone skips the dialog too; full_screen then keeps its default of true.
            result.show_dialog = false;
        } else if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            result.help = true;
        } else if (std::strcmp(a, "--preview") == 0) {
            result.preview = true;
        } else if ((value = value_of("--data", argc, argv, i))) {
            if (*value == '\0') {
                result.error = "option --data needs a folder";
                return result;
            }
            result.data_dir = value;
        } else if ((value = value_of("--check-data", argc, argv, i))) {
            if (*value == '\0') {
                result.error = "option --check-data needs a folder";
                return result;
            }
            result.check_dir = value;
        } else if ((value = value_of("--at", argc, argv, i))) {
            // The accepted range is [0, loop_seconds): loop_seconds itself is refused, and so is a
            // negative time.
            if (!parse_number(value, number) || number < 0 || number >= loop_seconds) {
                result.error = "--at needs a time of the loop in seconds, from 0 to below " +
                               std::to_string(static_cast<int>(loop_seconds)) + ": '" + value + "'";
                return result;
            }
            result.preview_at = number;
            at = true;
        } else if ((value = value_of("--scale", argc, argv, i))) {
            // Only the parsed value is checked, so "2.0" and "2e0" pass as 2, while 2.5, 0 and 7
            // fail.
            if (!parse_number(value, number) || number != std::floor(number) || number < 1 || number > 6) {
                result.error = std::string("--scale needs a whole magnification from 1 to 6: '") + value + "'";
                return result;
            }
            result.preview_scale = static_cast<int>(number);
            scale = true;
        } else {
            result.error = std::string("unknown option '") + a + "'";
            return result;
        }
    }
    // These checks see the whole command line, since any bad argument has already returned.
    if (windowed && full_screen) {
        result.error = "--windowed and --fullscreen exclude each other";
        return result;
    }
    if ((at || scale) && !result.preview) {
        result.error = "--at and --scale are options of --preview";
        return result;
    }
    if (result.preview && (windowed || full_screen)) {
        result.error = "--preview opens a window of its own: --windowed and --fullscreen do not apply";
        return result;
    }
    if (result.preview && !result.check_dir.empty()) {
        result.error = "--check-data and --preview exclude each other";
        return result;
    }
    // Either window flag skips the dialog. full_screen follows --fullscreen alone, so --windowed
    // sets it to false.
    if (windowed || full_screen) {
        result.show_dialog = false;
        result.full_screen = full_screen;
    }
    // The previewer and the data check never use the setup dialog, whatever other flags say.
    if (result.preview || !result.check_dir.empty()) result.show_dialog = false;
    while (result.data_dir.size() > 1 && result.data_dir.back() == '/') result.data_dir.pop_back();
    while (result.check_dir.size() > 1 && result.check_dir.back() == '/') result.check_dir.pop_back();
    // Both folders have lost their trailing slashes, so "data//" becomes "data", but a lone "/"
    // stays as it is.
    return result;
}

const char* command_line_usage() {
    return "Usage: carnival [--windowed | --fullscreen] [--no-sound] [--data DIR] [--help]\n"
           "       carnival --preview [--at S] [--scale K] [--no-sound] [--data DIR]\n"
           "       carnival --check-data DIR\n"
           "Plays the Pixel carnival intro. Without options a setup dialog chooses the output.\n"
           "  --windowed        play in a 320x240 window (skips the setup dialog)\n"
           "  --fullscreen      play full screen (skips the setup dialog)\n"
           "  --no-sound        play without music (skips the setup dialog)\n"
           "  --data DIR        read the data files from DIR instead of the Data folder beside the program\n"
           "  --preview         the previewer: the show in a window over its timeline, on a clock you drive\n"
           "  --at S            the previewer opens paused at S seconds of the loop (0 to below 90)\n"
           "  --scale K         the previewer shows the frame K times as large (1 to 6, default 2)\n"
           "  --check-data DIR  load the show from DIR and draw its first frame without a window; exits 1\n"
           "                    with the reason when the data cannot be used\n"
           "  --help            show this text\n"
           "Esc or F12 starts the ending; a left click closes at once.\n"
           "Previewer: Space pause/play, Left/Right one second (Shift: ten), comma/period one frame, Home\n"
           "the start, E the ending from the moment shown, Backspace back to the loop, F8 a PNG of the frame,\n"
           "F5 reload the data folder, click or drag on the timeline to seek, Esc or the window's close to quit.\n";
}
