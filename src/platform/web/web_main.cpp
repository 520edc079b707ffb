// Pixel carnival in a web page: the page (page.js) makes the program's page state once, fetches the data
// folder into the program's file system, then calls one of the entry points below with that state: the
// show played live with the page's clock, a moment held on a simulated clock, or the whole loop drawn as
// fast as it goes. Every failure is shown in the page.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/frame_rate_text.h"
#include "app/frame_times.h"
#include "app/headless_platform.h"
#include "app/headless_run.h"
#include "app/intro.h"
#include "app/intro_schedule.h"
#include "base/fatal_error.h"
#include "display/imagebuffer.h"
#include "platform/web/canvas.h"
#include "platform/web/web_platform.h"

namespace {

EM_JS(void, page_message, (const char* text), { Module.page.fail(UTF8ToString(text)); });
EM_JS(void, page_ended, (const char* text), { Module.page.ended(UTF8ToString(text)); });
EM_JS(void, page_bench_progress, (int done, int total), { Module.page.benchProgress(done, total); });
EM_JS(void, page_bench_done, (const char* text), { Module.page.benchDone(UTF8ToString(text)); });

constexpr const char* data_dir = "/data";
constexpr int32_t simulated_fps = 60;
// The bench draws for this long in each animation frame, so that the page shows its progress.
constexpr double bench_slice_ms = 100.0;

void message_to_page(window_handle, const char* text, const char*) { page_message(text); }

// The page is the program's edge: a data folder that cannot be used ends the program with its first
// problem shown in the page.
std::unique_ptr<intro_show> loaded_or_stop(loaded_show loaded) {
    stop_on(loaded.report);
    return std::move(loaded.show);
}

intro_settings page_settings(bool sound_off) {
    intro_settings settings;
    settings.sound_off = sound_off;
    settings.data_dir = data_dir;
    return settings;
}

}  // namespace

// What the page runs, one show at a time: the live show on the page's clock, or a show on a simulated
// clock (a held moment, the bench). Each show is declared after its platform, which outlives it.
struct web_page {
    page_canvas canvas;
    web_platform live{canvas};
    std::unique_ptr<intro_show> live_show;
    bool ending_requested = false;
    bool in_ending = false;

    std::unique_ptr<headless_platform> simulated;
    std::unique_ptr<intro_show> simulated_show;
    std::unique_ptr<headless_run> bench;
    const imagebuffer* bench_frame = nullptr;
    int64_t bench_last = 0;
    double bench_ms = 0;
    bool bench_timed = false;
    double untimed_rate = 0;

    // A fresh simulated platform and the show loaded on it; the previous show goes before its platform.
    void load_simulated(bool sound_off, headless_platform::frame_sink sink) {
        bench.reset();
        simulated_show.reset();
        simulated = std::make_unique<headless_platform>(simulated_fps);
        simulated->set_frame_sink(std::move(sink));
        simulated_show = loaded_or_stop(intro_load(*simulated, page_settings(sound_off)));
    }
};

namespace {

void finish_live(web_page& page) {
    emscripten_cancel_main_loop();
    page.live.music().close();
    const std::string text = frame_rate_text(intro_average_fps(*page.live_show));
    std::printf("%s\n", text.c_str());
    page_ended(text.c_str());
}

// One animation frame of the live show: the music queued ahead, then a frame of the loop or the ending.
void live_turn(void* arg) {
    web_page& page = *static_cast<web_page*>(arg);
    intro_show& show = *page.live_show;
    page.live.music().pump();
    if (page.ending_requested && !page.in_ending) {
        intro_ending_begin(show);
        page.in_ending = true;
    }
    if (!page.in_ending) {
        intro_loop_turn(show);
    } else if (!intro_ending_step(show)) {
        page.live.post_close();
    }
    if (page.live.close_requested()) finish_live(page);
}

// One pass of the bench: the whole loop from a freshly loaded show.
void start_bench_pass(web_page& page) {
    page.bench_frame = nullptr;
    page.load_simulated(true, [&page](const imagebuffer& frame, int64_t) { page.bench_frame = &frame; });
    page.bench = std::make_unique<headless_run>(*page.simulated, *page.simulated_show, headless_run::no_ending);
    page.bench_ms = 0;
}

// The bench draws the loop twice and times the second pass. The browser first runs the program as its
// baseline compiler made it and optimises each function only once it has run hot, on threads of its
// own: on a busy machine the first pass spends seconds in the slow code, which says how fast the
// browser compiles, not how fast the engine draws. The native program's code is optimised before it
// starts. The first pass's rate goes to the console.
void bench_turn(void* arg) {
    web_page& page = *static_cast<web_page*>(arg);
    const double start = emscripten_get_now();
    bool more = true;
    while (more && emscripten_get_now() - start < bench_slice_ms) {
        more = page.simulated->frames_presented() <= page.bench_last && page.bench->step();
    }
    page.bench_ms += emscripten_get_now() - start;
    if (page.bench_frame) page.canvas.put(*page.bench_frame);
    const int64_t drawn = page.simulated->frames_presented();
    const int64_t total = page.bench_last + 1;
    page_bench_progress(static_cast<int>(page.bench_timed ? total + drawn : drawn), static_cast<int>(2 * total));
    if (more) return;
    const double rate = static_cast<double>(drawn) * 1000.0 / page.bench_ms;
    if (!page.bench_timed) {
        page.untimed_rate = rate;
        page.bench_timed = true;
        start_bench_pass(page);
        return;
    }
    emscripten_cancel_main_loop();
    char text[96];
    std::snprintf(text, sizeof text, "bench: %.1f frames/s", rate);
    std::printf("%s (%lld frames in %.3f s; the first pass, untimed: %.1f frames/s)\n", text, static_cast<long long>(drawn),
                page.bench_ms / 1000.0, page.untimed_rate);
    page_bench_done(text);
}

}  // namespace

extern "C" {

// The page's state, made once when the program is ready and kept by the page for as long as it is open.
EMSCRIPTEN_KEEPALIVE web_page* web_page_create() { return new web_page; }

// Plays the show from its start until the ending closes it.
EMSCRIPTEN_KEEPALIVE void web_play(web_page* page, int sound_on) {
    page->live_show.reset();
    page->live.reset();
    page->ending_requested = false;
    page->in_ending = false;
    page->live_show = loaded_or_stop(intro_load(page->live, page_settings(sound_on == 0)));
    emscripten_set_main_loop_arg(&live_turn, page, 0, 0);
}

// Esc or F12: the ending begins with the next frame; asking again changes nothing.
EMSCRIPTEN_KEEPALIVE void web_request_ending(web_page* page) { page->ending_requested = true; }

// Draws the show on a simulated clock at 60 frames per second up to the frame at `at` seconds (with an
// ending begun at `ending_at` seconds when that is not negative) and puts that frame on the canvas, as
// carnival-render --at draws it. Returns 0 when the show closed before.
EMSCRIPTEN_KEEPALIVE int web_hold(web_page* page, double at, double ending_at) {
    const int64_t target = first_frame_at(at, simulated_fps);
    bool shown = false;
    page->load_simulated(false, [&](const imagebuffer& frame, int64_t index) {
        if (index != target) return;
        page->canvas.put(frame);
        shown = true;
    });
    const int64_t ending = ending_at >= 0 ? first_frame_at(ending_at, simulated_fps) : headless_run::no_ending;
    run_headless_show(*page->simulated, *page->simulated_show, target, ending);
    page->simulated->set_frame_sink(nullptr);
    return shown ? 1 : 0;
}

// Draws the whole 90-second loop on a simulated clock as fast as it goes, a slice per animation frame,
// and reports the frames drawn per second of drawing (bench_turn says which pass is timed).
EMSCRIPTEN_KEEPALIVE void web_bench(web_page* page) {
    page->bench_last = last_frame_by(loop_seconds, simulated_fps);
    page->bench_timed = false;
    start_bench_pass(*page);
    emscripten_set_main_loop_arg(&bench_turn, page, 0, 0);
}

}  // extern "C"

int main() {
    set_message_box_hook(&message_to_page);
    return 0;
}
