/*
 * Turns the command line into a raytrace_options in two steps. First, a scan fills the fields one
 * argument at a time; then check_combination rejects option sets the tool cannot run. Time and
 * number values are parsed by parse_option_seconds and parse_option_whole, which write their own
 * message into error. raytrace_usage is the text printed for --help.
 */
#include "raytrace_options.h"

#include <string_view>

#include "option_numbers.h"

const char* const raytrace_usage =
    "Usage: carnival-raytrace SCENE [options]\n"
    "Ray-traces a scene of spheres, boxes and rectangles (SCENE.RAY, with SCENE.QXM and SCENE.QXL when\n"
    "present) at 320x240. The scene's window plays its frames at 30 frames per second.\n"
    "\n"
    "  --at SECONDS -o FILE.png   write the frame at that time of the window\n"
    "  --from S --to S            the frames from S to S seconds, inclusive, --fps apart ...\n"
    "      --out-dir DIR          ... written as DIR/frame_NNNN.png (NNNN: frame index from the window's\n"
    "                             start at --fps)\n"
    "  --fps N                    frames per second of a sequence (default 30)\n"
    "  --threads N                trace the rows on N threads (default 1); the pixels do not change\n"
    "  --help                     this text\n"
    "\n"
    "Without -o or --out-dir the frames asked for (the whole window when no time is given) are only\n"
    "traced, and the frames per second and rays per second reached are printed.\n"
    "A bad command line exits with status 2; a missing or malformed scene with status 1.\n";

namespace {

// The tests run in order, and the first failure gives the message: --at 2 --from 1 reports that
// --at cannot be combined. The last test reads *o.to safely, because the test before it already
// ensured that --from and --to come together. --from and --to without --out-dir are allowed; that
// is the measuring mode.
bool check_combination(const raytrace_options& o, std::string& error) {
    if (o.scene.empty()) error = "no scene given (see --help)";
    else if (!o.output.empty() && !o.at) error = "-o is for --at; a sequence goes to --out-dir";
    else if (o.at && (o.from || o.to || !o.out_dir.empty())) error = "--at cannot be combined with --from, --to or --out-dir";
    else if (o.from.has_value() != o.to.has_value()) error = "--from and --to go together";
    else if (!o.out_dir.empty() && !o.from) error = "--out-dir needs --from and --to";
    else if (o.from && *o.to < *o.from) error = "--to is before --from";
    return error.empty();
}

}  // namespace

bool parse_raytrace_options(int argc, const char* const* argv, raytrace_options& options, std::string& error) {
    // Cleared first, so that check_combination's final empty test means success.
    error.clear();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Returns at once, skipping the remaining arguments and the combination check. "--help
        // --bogus" therefore still prints the usage.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return true;
        }
        // Anything that does not start with '-' is the scene. A lone "-" counts as an unknown
        // option.
        if (!arg.starts_with('-')) {
            if (!options.scene.empty()) {
                error = "more than one scene: '" + options.scene + "' and '" + std::string(arg) + "'";
                return false;
            }
            options.scene = arg;
            continue;
        }
        // An option missing from this list is reported as unknown, even if a branch below handles
        // it.
        const bool takes_value = arg == "--at" || arg == "-o" || arg == "--from" || arg == "--to" ||
                                 arg == "--out-dir" || arg == "--fps" || arg == "--threads";
        if (!takes_value) {
            error = "unknown option '" + std::string(arg) + "' (see --help)";
            return false;
        }
        // Catches a value-taking option at the end of the command line.
        if (i + 1 >= argc) {
            error = std::string(arg) + " needs a value";
            return false;
        }
        // The next argument is always taken as the value, even if it starts with '-'. For example,
        // "-o --at" sets output to "--at".
        const char* value = argv[++i];
        bool ok = true;
        // A repeated option overwrites the earlier value. Frames per second must be 1 to 1000, and
        // threads 1 to 256.
        if (arg == "--at") ok = parse_option_seconds(arg, value, options.at, error);
        else if (arg == "--from") ok = parse_option_seconds(arg, value, options.from, error);
        else if (arg == "--to") ok = parse_option_seconds(arg, value, options.to, error);
        else if (arg == "--fps") ok = parse_option_whole(arg, value, 1, 1000, options.fps, error);
        else if (arg == "--threads") ok = parse_option_whole(arg, value, 1, 256, options.threads, error);
        else if (*value == '\0') {
            error = std::string(arg) + " needs a non-empty value";
            ok = false;
        } else if (arg == "-o") options.output = value;
        else options.out_dir = value;
        if (!ok) return false;
    }
    return check_combination(options, error);
}
