// Pixel carnival: the setup dialog (or the command line), the main window, loading, the looping show,
// the ending and the frame-rate box.
#include "app/command_line.h"
#include "base/fatal_error.h"
#include "app/intro.h"
#include "app/find_mode.h"
#include "app/intro_platform.h"
#include "base/program_folder.h"
#include "platform/carnival_platform.h"
#include "platform/data_check.h"
#include "platform/display.h"
#include "platform/main_loop.h"
#include "platform/message_box.h"
#include "platform/preview_main.h"
#include "platform/setup_dialog_window.h"
#include "platform/test_trace.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {
// SDL quietly falls back to an invisible video driver when no display is set; refuse that unless a
// driver was asked for by name.
// Empty when the video subsystem is up, else why there is no display.
std::string display_problem() {
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr)
        return "DISPLAY is not set";
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return {};
    return std::string("DISPLAY cannot be opened: ") + SDL_GetError();
}

// Without the dialog: the first device, its 320x240 mode (32 bits, else 16), output and sound as asked.
display_settings default_choice(const command_line& options) {
    const display_settings* devices = nullptr;
    int count = display_enumerate(&devices);
    if (count <= 0) fatal_error(nullptr, "No DirectX 8 drivers present");
    int mode = find_mode(devices, 0, 320, 240, 32);
    if (mode < 0) mode = find_mode(devices, 0, 320, 240, 16);
    if (mode < 0) fatal_error(nullptr, "This intro need a 320x240 resolution support!");
    display_settings chosen = devices[0];
    chosen.chosen_mode = chosen.modes[mode];
    chosen.full_screen = options.full_screen ? 1 : 0;
    return chosen;
}

}  // namespace

int main(int argc, char** argv) {
    command_line options = parse_command_line(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "carnival: %s\nTry 'carnival --help'.\n", options.error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(command_line_usage(), stdout);
        return 0;
    }
    if (!options.check_dir.empty()) run_data_check(options.check_dir, options.sound_off);
    if (std::string problem = display_problem(); !problem.empty()) {
        std::fprintf(stderr,
                     "carnival: no display to open a window on (%s); "
                     "carnival-render renders the show to picture files without one\n",
                     problem.c_str());
        return 1;
    }
    test_trace("video driver=%s", SDL_GetCurrentVideoDriver());
    install_message_box();
    if (options.preview) run_preview(options, options.data_dir.empty() ? default_data_dir() : options.data_dir);

    display_settings chosen;
    bool sound_off = options.sound_off;
    if (options.show_dialog) {
        if (!run_setup_dialog(chosen, sound_off)) std::exit(0);
    } else {
        chosen = default_choice(options);
    }

    intro_settings settings;
    settings.full_screen = chosen.full_screen != 0;
    settings.sound_off = sound_off;
    settings.width = int32_t(chosen.chosen_mode.width);
    settings.height = int32_t(chosen.chosen_mode.height);
    settings.data_dir = options.data_dir.empty() ? default_data_dir() : options.data_dir;

    static carnival_platform platform(chosen, sound_off);
    platform.open_window();
    loaded_show loaded = intro_load(platform, settings);
    stop_on(loaded.report);
    const std::unique_ptr<intro_show> show = std::move(loaded.show);
    test_trace("loaded data=%s sound=%d", settings.data_dir.c_str(), sound_off ? 0 : 1);
    run_main_loop(platform, *show);
}
