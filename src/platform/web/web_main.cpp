// Pixel carnival in a web page: the page (page.js) fetches the data folder into the program's file
// system, then calls one of the entry points below: the show played live with the page's clock, a moment
// held on a simulated clock, or the whole loop drawn as fast as it goes. Every failure is shown in the page.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/frame_rate_text.h"
#include "app/frame_times.h"
#include "app/headless_platform.h"
#include "app/headless_run.h"
#include "app/intro.h"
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

intro_settings page_settings(bool sound_off) {
    intro_settings settings;
    settings.sound_off = sound_off;
    settings.data_dir = data_dir;
    return settings;
}

// What the page runs: one show at a time.
struct page_show {
    web_platform live;
    bool ending_requested = false;
    bool in_ending = false;

    std::unique_ptr<headless_platform> simulated;
    std::unique_ptr<headless_run> bench;
    const imagebuffer* bench_frame = nullptr;
    int64_t bench_last = 0;
    double bench_ms = 0;
};

page_show& the_show() {
    static page_show show;
    return show;
}

void finish_live(page_show& show) {
    emscripten_cancel_main_loop();
    show.live.music().close();
    const std::string text = frame_rate_text(intro_average_fps());
    std::printf("%s\n", text.c_str());
    page_ended(text.c_str());
}

// One animation frame of the live show: the music queued ahead, then a frame of the loop or the ending.
void live_turn(void* arg) {
    page_show& show = *static_cast<page_show*>(arg);
    show.live.music().pump();
    if (show.ending_requested && !show.in_ending) {
        intro_ending_begin();
        show.in_ending = true;
    }
    if (!show.in_ending) {
        intro_loop_turn();
    } else if (!intro_ending_step()) {
        show.live.post_close();
    }
    if (show.live.close_requested()) finish_live(show);
}

void bench_turn(void* arg) {
    page_show& show = *static_cast<page_show*>(arg);
    const double start = emscripten_get_now();
    bool more = true;
    while (more && emscripten_get_now() - start < bench_slice_ms) {
        more = show.simulated->frames_presented() <= show.bench_last && show.bench->step();
    }
    show.bench_ms += emscripten_get_now() - start;
    if (show.bench_frame) put_frame_on_canvas(*show.bench_frame);
    const int64_t drawn = show.simulated->frames_presented();
    page_bench_progress(static_cast<int>(drawn), static_cast<int>(show.bench_last + 1));
    if (more) return;
    emscripten_cancel_main_loop();
    char text[96];
    std::snprintf(text, sizeof text, "bench: %.1f frames/s", static_cast<double>(drawn) * 1000.0 / show.bench_ms);
    std::printf("%s (%lld frames in %.3f s)\n", text, static_cast<long long>(drawn), show.bench_ms / 1000.0);
    page_bench_done(text);
}

}  // namespace

extern "C" {

// Plays the show from its start until the ending closes it.
EMSCRIPTEN_KEEPALIVE void web_play(int sound_on) {
    page_show& show = the_show();
    show.live.reset();
    show.ending_requested = false;
    show.in_ending = false;
    intro_load(show.live, page_settings(sound_on == 0));
    emscripten_set_main_loop_arg(&live_turn, &show, 0, 0);
}

// Esc or F12: the ending begins with the next frame; asking again changes nothing.
EMSCRIPTEN_KEEPALIVE void web_request_ending() { the_show().ending_requested = true; }

// Draws the show on a simulated clock at 60 frames per second up to the frame at `at` seconds (with an
// ending begun at `ending_at` seconds when that is not negative) and puts that frame on the canvas, as
// carnival-render --at draws it. Returns 0 when the show closed before.
EMSCRIPTEN_KEEPALIVE int web_hold(double at, double ending_at) {
    page_show& show = the_show();
    show.simulated = std::make_unique<headless_platform>(simulated_fps);
    const int64_t target = first_frame_at(at, simulated_fps);
    bool shown = false;
    show.simulated->set_frame_sink([&](const imagebuffer& frame, int64_t index) {
        if (index != target) return;
        put_frame_on_canvas(frame);
        shown = true;
    });
    intro_load(*show.simulated, page_settings(false));
    const int64_t ending = ending_at >= 0 ? first_frame_at(ending_at, simulated_fps) : headless_run::no_ending;
    run_headless_show(*show.simulated, target, ending);
    show.simulated->set_frame_sink(nullptr);
    return shown ? 1 : 0;
}

// Draws the whole 90-second loop on a simulated clock as fast as it goes, a slice per animation frame,
// and reports the frames drawn per second of drawing.
EMSCRIPTEN_KEEPALIVE void web_bench() {
    page_show& show = the_show();
    show.simulated = std::make_unique<headless_platform>(simulated_fps);
    show.simulated->set_frame_sink([&show](const imagebuffer& frame, int64_t) { show.bench_frame = &frame; });
    intro_load(*show.simulated, page_settings(true));
    show.bench = std::make_unique<headless_run>(*show.simulated, headless_run::no_ending);
    show.bench_last = last_frame_by(90.0, simulated_fps);
    show.bench_ms = 0;
    emscripten_set_main_loop_arg(&bench_turn, &show, 0, 0);
}

}  // extern "C"

int main() {
    set_message_box_hook(&message_to_page);
    return 0;
}
