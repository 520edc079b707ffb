/*
 * Drives the loaded show. Each turn of the loop handles one waiting event, or draws a frame with
 * intro_loop_turn when none waits. Escape or F12 switches to the ending, which intro_ending plays
 * once. A left click only posts the close event, so the shutdown, as for SDL_QUIT, happens when
 * the queue delivers it.
 */
#include "platform/main_loop.h"

#include "app/frame_rate_text.h"
#include "app/intro.h"
#include "platform/test_trace.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// release leaves the window alive, so the handle taken here can still own the frame-rate box.
[[noreturn]] void intro_shutdown(carnival_platform& platform, const intro_show& show) {
    test_trace("shutdown");
    window_handle window = platform.main_window();
    platform.release();
    std::string text = frame_rate_text(intro_average_fps(show));
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
    show_message(window, text.c_str());
    std::exit(0);
}
}  // namespace

void run_main_loop(carnival_platform& platform, intro_show& show) {
    // Events that arrived while loading wait in the queue and are seen now, with the show running.
    bool ending_requested = false;
    bool ending_done = false;
    for (;;) {
        SDL_Event event;
        if (SDL_PollEvent(&event)) {
            if (event.type == platform.close_event() || event.type == SDL_QUIT) intro_shutdown(platform, show);
            if (event.type == SDL_KEYDOWN) {
                SDL_Keycode key = event.key.keysym.sym;
                if (key == SDLK_ESCAPE || key == SDLK_F12) {
                    // Traced only once, however many times the key is pressed.
                    if (!ending_requested) test_trace("ending requested");
                    ending_requested = true;
                } else {
                    test_trace("key %s ignored", SDL_GetKeyName(key));
                }
            } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
                test_trace("click");
                platform.post_close();
            }
        } else if (ending_requested) {
            // The ending posts the close request at its end; until it is retrieved no frame is drawn.
            if (ending_done) {
                // Once the ending has returned, this blocks until an event arrives instead of
                // spinning; the event stays queued for the next SDL_PollEvent.
                SDL_WaitEvent(nullptr);
            } else {
                ending_done = true;
                test_trace("ending");
                intro_ending(show);
            }
        } else {
            intro_loop_turn(show);
        }
    }
}
