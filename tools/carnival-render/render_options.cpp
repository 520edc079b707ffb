/*
 * Defines the command line: the usage text, the parser that fills render_options, and the checks
 * that reject combinations no mode accepts. parse_render_options reads every argument first and
 * checks combinations only at the end, through check_combination. That function sends legibility,
 * gallery, scene, capture and plain show runs to their own rules. Each check stops at the first
 * broken rule and leaves its message in error, so the order of the tests decides which message a
 * command line gets.
 */
#include "render_options.h"

#include <string_view>

#include "app/intro_schedule.h"
#include "option_numbers.h"

// Printed for --help; main and run_gallery return the exit statuses it describes.
const char* const render_usage =
    "Usage: carnival-render [options]\n"
    "Renders the Pixel Carnival show headless, frame for frame as playback at a fixed rate draws it.\n"
    "\n"
    "  --at SECONDS -o FILE.png   write the frame drawn at that time of the show\n"
    "  --from S --to S            the frames drawn from S to S seconds, inclusive ...\n"
    "      --out-dir DIR          ... written as DIR/frame_NNNNNN.png (index from the start of the show);\n"
    "                             without --out-dir they are only computed, and the frame rate reached\n"
    "                             is printed\n"
    "  --ending-at SECONDS        press Esc at that time: the frames go on through the 16-second ending\n"
    "                             to the moment the program would close (--to is then optional)\n"
    "  --video FILE.mp4|FILE.mkv  a video of the frames from --from (default 0) to --to or the close,\n"
    "                             with the music as the program plays it (H.264 and AAC)\n"
    "      --scale K              ... each pixel enlarged to K x K (1 to 8, default 1)\n"
    "  --wav FILE.wav             the music alone over the same span, 16-bit stereo\n"
    "  --fps N                    the playback rate, frames per second (default 60)\n"
    "  --data DIR                 the data folder (default: Data beside this program)\n"
    "  --scene BASE               render the scene BASE.Q3D (with its scripts) alone, through its own\n"
    "                             cameras (one that frames the scene when it has none); --at and\n"
    "                             --from/--to are then seconds of the scene, which loops\n"
    "      --scene-fps N          frames of the scene's animation per second (default 30)\n"
    "      --unlit                a scene without lights is drawn so; without this it gets a white\n"
    "                             light that goes with the camera in use\n"
    "  --legibility               play the loop (at --fps, from --data) and print, for every scroller row\n"
    "                             while wholly shown, the contrast ratio of its glyphs to the pixels\n"
    "                             touching them: worst, median, share of frames under 3:1\n"
    "  --help                     this text\n"
    "\n"
    "The effect gallery: the effects the show does not schedule, each over the whole 90-second loop.\n"
    "  --effects                  list the gallery's effects, one a line\n"
    "  --effect NAME              render that effect, at --at S -o FILE.png, or from --from S to --to S\n"
    "                             into --out-dir DIR (frame files as above); without --out-dir the\n"
    "                             frames are only computed, and the effect's time a frame is printed\n"
    "  --effect-sheet FILE.png    every effect at --at S (default 40) as a labelled tile of one picture\n"
    "  --source FILE              the picture (PNG, JPEG or PCX, at most 320x240) that effects work on;\n"
    "                             by default the show's frame at the same time\n"
    "\n"
    "A bad command line, or an unknown effect name, exits with status 2; a file that cannot be written,\n"
    "with status 1.\n";

// True for either a video or a WAV. plan_frames then writes from --from, and main gives no PNG
// sink.
bool capturing(const render_options& o) { return !o.video.empty() || !o.wav.empty(); }

namespace {

// A capture runs from --from (0 when absent) to --to or the close.
bool check_capture(const render_options& o, std::string& error) {
    // --video together with --wav is reported before any other conflict. With --from absent it
    // counts as 0, so --to 5 alone passes, while --from 10 --to 5 fails.
    if (!o.video.empty() && !o.wav.empty()) error = "--video and --wav: one at a time";
    else if (o.at || !o.output.empty() || !o.out_dir.empty())
        error = "--video and --wav cannot be combined with --at, -o or --out-dir";
    else if (o.scale != 1 && o.video.empty()) error = "--scale is for --video";
    else if (!o.to && !o.ending_at) error = "--video and --wav need --to, or --ending-at to run through the ending";
    else if (o.to && *o.to < o.from.value_or(0.0)) error = "--to is before --from";
    return error.empty();
}

bool check_gallery_combination(const render_options& o, std::string& error) {
    // Any of --at, --from or --to past the loop's length is refused; absent values pass.
    const auto beyond_loop = [](const std::optional<double>& s) { return s && *s > loop_seconds; };
    // Counts the gallery modes chosen; more than one is an error.
    if (int(o.list_effects) + int(!o.effect.empty()) + int(!o.effect_sheet.empty()) > 1)
        error = "choose one of --effects, --effect and --effect-sheet";
    else if (o.ending_at) error = "--ending-at is for the show, not the effect gallery";
    else if (capturing(o) || o.scale != 1) error = "--video, --wav and --scale are for the show, not the effect gallery";
    else if (o.list_effects && (o.at || o.from || o.to || !o.output.empty() || !o.out_dir.empty() || !o.source.empty()))
        error = "--effects takes no other option";
    else if (!o.effect_sheet.empty() && (o.from || o.to || !o.output.empty() || !o.out_dir.empty()))
        error = "--effect-sheet takes only --at, --source, --fps and --data";
    else if (beyond_loop(o.at) || beyond_loop(o.from) || beyond_loop(o.to))
        error = "the gallery's effects run over the 90-second loop: times from 0 to 90";
    else if (o.effect.empty()) return true;
    else if (o.at && o.output.empty()) error = "--at needs -o FILE.png";
    else if (!o.output.empty() && !o.at) error = "-o is for --at; a sequence goes to --out-dir";
    else if (o.at && (o.from || o.to || !o.out_dir.empty())) error = "--at cannot be combined with --from, --to or --out-dir";
    else if (!o.out_dir.empty() && !o.from) error = "--out-dir needs --from";
    else if (o.from.has_value() != o.to.has_value()) error = "--from and --to go together";
    else if (o.from && *o.to < *o.from) error = "--to is before --from";
    else if (!o.at && !o.from) error = "--effect needs --at, or --from and --to (see --help)";
    return error.empty();
}

bool check_combination(const render_options& o, std::string& error) {
    // --legibility is checked first and excludes every other mode and frame option, so none of the
    // later rules apply to it.
    if (o.legibility && (o.gallery() || o.scene_mode() || o.at || o.from || o.to || o.ending_at || capturing(o) ||
                         !o.output.empty() || !o.out_dir.empty() || o.scale != 1 || !o.source.empty())) {
        error = "--legibility takes only --fps and --data";
        return false;
    }
    if (o.legibility) return true;
    if (o.gallery() && o.scene_mode()) {
        error = "--scene cannot be combined with the effect gallery";
        return false;
    }
    if (o.gallery()) return check_gallery_combination(o, error);
    // --source reaches this point only outside the gallery, where it is refused.
    if (!o.source.empty()) {
        error = "--source is for --effect and --effect-sheet";
        return false;
    }
    // Scene runs are checked here, then fall through to the same --at, --from and --to rules as
    // the show.
    if (o.scene_mode() && (o.ending_at || !o.data_dir.empty() || capturing(o) || o.scale != 1))
        error = "--scene cannot be combined with --ending-at, --data, --video, --wav or --scale";
    else if (capturing(o)) return check_capture(o, error);
    else if (o.scale != 1) error = "--scale is for --video";
    else if (o.at && o.output.empty()) error = "--at needs -o FILE.png";
    else if (!o.output.empty() && !o.at) error = "-o is for --at; a sequence goes to --out-dir";
    else if (o.at && (o.from || o.to || !o.out_dir.empty())) error = "--at cannot be combined with --from, --to or --out-dir";
    else if (o.to && !o.from) error = "--to needs --from";
    else if (!o.out_dir.empty() && !o.from) error = "--out-dir needs --from";
    else if (o.from && !o.to && !o.ending_at) error = "--from needs --to, or --ending-at to run through the ending";
    else if (o.from && o.to && *o.to < *o.from) error = "--to is before --from";
    else if (!o.at && !o.from) error = "nothing to render: give --at or --from (see --help)";
    return error.empty();
}

}  // namespace

bool parse_render_options(int argc, const char* const* argv, render_options& options, std::string& error) {
    error.clear();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // --help returns at once, before any check, so it wins over any argument after it, even an
        // unknown one.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return true;
        }
        // These flags take no value; repeating one has no further effect.
        if (arg == "--effects") {
            options.list_effects = true;
            continue;
        }
        if (arg == "--legibility") {
            options.legibility = true;
            continue;
        }
        if (arg == "--unlit") {
            options.unlit = true;
            continue;
        }
        // Every option that takes a value is named here; anything else, including a stray word
        // that is not an option, is rejected.
        const bool takes_value = arg == "--at" || arg == "-o" || arg == "--from" || arg == "--to" ||
                                 arg == "--out-dir" || arg == "--ending-at" || arg == "--fps" || arg == "--data" ||
                                 arg == "--video" || arg == "--scale" || arg == "--wav" || arg == "--effect" ||
                                 arg == "--effect-sheet" || arg == "--source" || arg == "--scene" ||
                                 arg == "--scene-fps";
        if (!takes_value) {
            error = "unknown option '" + std::string(arg) + "' (see --help)";
            return false;
        }
        // The value is the next argument, whatever it looks like: --out-dir --at sets the folder
        // to "--at".
        if (i + 1 >= argc) {
            error = std::string(arg) + " needs a value";
            return false;
        }
        const char* value = argv[++i];
        bool ok = true;
        // Numbers go through their own parsers with ranges: --fps 1 to 100000 and --scale 1 to 8.
        if (arg == "--at") ok = parse_option_seconds(arg, value, options.at, error);
        else if (arg == "--from") ok = parse_option_seconds(arg, value, options.from, error);
        else if (arg == "--to") ok = parse_option_seconds(arg, value, options.to, error);
        else if (arg == "--ending-at") ok = parse_option_seconds(arg, value, options.ending_at, error);
        else if (arg == "--fps") ok = parse_option_whole(arg, value, 1, 100000, options.fps, error, "frames per second");
        else if (arg == "--scale") ok = parse_option_whole(arg, value, 1, 8, options.scale, error, "times");
        else if (arg == "--scene-fps") ok = parse_option_whole(arg, value, 1, 100000, options.scene_fps, error, "frames per second");
        else if (*value == '\0') {
            error = std::string(arg) + " needs a non-empty value";
            ok = false;
        } else if (arg == "-o") options.output = value;
        else if (arg == "--out-dir") options.out_dir = value;
        else if (arg == "--scene") options.scene = value;
        else if (arg == "--video") options.video = value;
        else if (arg == "--wav") options.wav = value;
        else if (arg == "--effect") options.effect = value;
        else if (arg == "--effect-sheet") options.effect_sheet = value;
        else if (arg == "--source") options.source = value;
        else options.data_dir = value;
        if (!ok) return false;
    }
    // Combinations are checked only after all arguments are read, so the order of options never
    // matters.
    return check_combination(options, error);
}
