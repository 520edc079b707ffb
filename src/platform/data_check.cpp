#include "platform/data_check.h"

#include <cstdio>
#include <cstdlib>

#include "app/intro.h"
#include "app/show_folder.h"
#include "platform/preview_platform.h"

namespace {

constexpr int32_t check_fps = 60;

}  // namespace

void run_data_check(const std::string& dir, bool sound_off) {
    show_programme programme;
    // The load below opens the scene, and the module unless the sound is off, and names what is missing.
    const show_folder_reading reading = read_show_folder(dir, programme, true, {.module = !sound_off, .scene = true});
    for (const show_problem& problem : reading.problems) std::fprintf(stderr, "%s\n", describe(problem, reading.file).c_str());
    std::size_t problems = reading.problems.size();
    // A show file that reads is loaded all the same, so that the loaders name what its own check cannot
    // see (a picture that does not decode); one that does not read leaves nothing to load.
    if (problems > 0 && !read_show_folder(dir, programme, false).problems.empty()) std::exit(1);
    static preview_platform platform(check_fps, false);
    intro_settings settings;
    settings.full_screen = false;
    settings.sound_off = sound_off;
    settings.data_dir = dir;
    const loaded_show loaded = intro_load(platform, settings);
    // Every problem on a line of its own, as the message box would show it.
    for (const load_failure& failure : loaded.report.failures) std::fprintf(stderr, "QX-Debug: %s\n", failure.message.c_str());
    problems += loaded.report.failures.size();
    if (problems > 0) {
        std::fprintf(stderr, "%s: %zu problem%s\n", dir.c_str(), problems, problems == 1 ? "" : "s");
        std::fflush(stderr);
        std::exit(1);
    }
    intro_loop_turn(*loaded.show);
    std::printf("%s: the show loads and draws\n", dir.c_str());
    std::fflush(stdout);
    std::exit(0);
}
