/*
 * Parses q3d-import's command line into import_options in one pass from left to right, and holds
 * the usage text. Each option that takes a value consumes the argument after it. Any other word
 * that does not start with '-' is the model file, and only one is accepted. Whole-number options
 * go through parse_option_whole with their own range, and --scale goes through parse_scale. The
 * checks that need the whole line run after the loop (a model is given, the flare name fits, -o is
 * given), and only the first failing one is reported.
 */
#include "import_options.h"

#include <string_view>

#include "option_numbers.h"

const char* const import_usage =
    "Usage: q3d-import MODEL -o BASE [options]\n"
    "Converts a model file (glTF, OBJ, FBX, Collada, 3DS and the other formats Assimp reads) into a Q3D\n"
    "scene: BASE.Q3D, its material script BASE.QXM, the light script BASE.QXL when the model has lights,\n"
    "and the textures as power-of-two PNG files beside them.\n"
    "\n"
    "  -o BASE              the scene's base path (no extension)\n"
    "  --scale F            scene units per model unit (default 1)\n"
    "  --fps N              frames per second of the scene's animation (default 30)\n"
    "  --animation N        which of the model's animations to carry, from 0 (default 0)\n"
    "  --flare FILE         every light shows this picture (beside the scene) as its flare;\n"
    "                       without it the lights have no flare\n"
    "  --time-limit S       give up after S seconds (default 50): a broken model can make the\n"
    "                       reader run without end\n"
    "  --memory-limit MB    give up when the import needs more than MB megabytes of address\n"
    "                       space (default 4096)\n"
    "  --help               this text\n"
    "\n"
    "What the scene cannot carry is reported as a warning. A model that cannot be read exits with\n"
    "status 1, a bad command line with status 2.\n";

namespace {

// Accepts only a decimal in (0, 1e6]. Zero, a negative number or text that read_decimal refuses
// each set the message and leave out untouched.
bool parse_scale(const char* text, float& out, std::string& error) {
    double value = 0;
    if (!read_decimal(text, value) || value <= 0 || value > 1e6) {
        error = std::string("--scale: not a number above 0 and at most 1000000: '") + text + "'";
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

}  // namespace

bool parse_import_options(int argc, const char* const* argv, import_options& options, std::string& error) {
    error.clear();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // --help stops the parse at once and reports success, so nothing after it is looked at,
        // not even an unknown option; an error earlier on the line has already returned.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return true;
        }
        const bool takes_value =
            arg == "-o" || arg == "--scale" || arg == "--fps" || arg == "--animation" || arg == "--flare" ||
                                 arg == "--time-limit" || arg == "--memory-limit";
        if (!takes_value) {
            // A lone "-" has size 1, so it is not an option and is taken as the model's name.
            if (arg.starts_with('-') && arg.size() > 1) {
                error = "unknown option '" + std::string(arg) + "' (see --help)";
                return false;
            }
            if (!options.model.empty()) {
                error = "one model at a time: '" + options.model + "' and '" + std::string(arg) + "'";
                return false;
            }
            options.model = arg;
            continue;
        }
        // A missing or empty value is an error. The next argument is taken as given even if it
        // starts with '-', so "-o --scale" sets the base to "--scale".
        if (i + 1 >= argc || *argv[i + 1] == '\0') {
            error = std::string(arg) + " needs a value";
            return false;
        }
        // Advancing i here means the value is not seen again as an argument on the next pass.
        const char* value = argv[++i];
        bool ok = true;
        // Giving an option twice keeps the last value.
        if (arg == "-o") options.base = value;
        else if (arg == "--scale") ok = parse_scale(value, options.scale, error);
        else if (arg == "--fps") ok = parse_option_whole(arg, value, 1, 1000, options.fps, error);
        else if (arg == "--animation") ok = parse_option_whole(arg, value, 0, 100000, options.animation, error);
        else if (arg == "--time-limit") ok = parse_option_whole(arg, value, 1, 86400, options.time_limit, error);
        else if (arg == "--memory-limit") ok = parse_option_whole(arg, value, 64, 1 << 24, options.memory_limit, error);
        else options.flare = value;
        if (!ok) return false;
    }
    // Checked in this order, so a line with neither a model nor -o reports only the missing model.
    if (options.model.empty()) error = "no model file given (see --help)";
    else if (options.flare.size() > 29 || options.flare.find('"') != std::string::npos)
        error = "--flare: the light script takes a picture name of at most 29 characters, without quotes";
    else if (options.base.empty()) error = "no scene to write: give -o BASE";
    return error.empty();
}
