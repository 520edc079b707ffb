#include "platform/carnival_platform.h"

#include "platform/display.h"
#include "platform/test_trace.h"

#include <sys/resource.h>

#include <csignal>

namespace {
// Set by SIGUSR1 (tests only): the next present holds the picture for a screenshot.
volatile std::sig_atomic_t hold_requested = 0;
void request_hold(int) { hold_requested = 1; }
}  // namespace

carnival_platform::carnival_platform(const display_settings& chosen, bool sound_off)
    : chosen_(chosen), sound_off_(sound_off), close_event_(SDL_RegisterEvents(1)) {
    if (test_trace_enabled()) std::signal(SIGUSR1, request_hold);
}

carnival_platform::~carnival_platform() {
    release();
    if (window_) SDL_DestroyWindow(window_);
}

void carnival_platform::open_window() {
    const int width = int(chosen_.chosen_mode.width), height = int(chosen_.chosen_mode.height);
    if (chosen_.full_screen) {
        window_ = SDL_CreateWindow("Pixel carnival", 0, 0, width, height, SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_ShowCursor(SDL_DISABLE);
    } else {
        window_ = SDL_CreateWindow("Pixel carnival", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE);
        SDL_ShowCursor(SDL_ENABLE);
    }
    if (window_) SDL_RaiseWindow(window_);
    // A window that could not be made is reported by the display creation that needs it.
}

imagebuffer& carnival_platform::display_create(const intro_settings&) {
    frame_ = ::display_create(window_, &chosen_);
    return *frame_;
}

void carnival_platform::display_present() {
    ::display_present();
    if (!test_trace_enabled()) return;
    if (hold_requested) hold_for_screenshot();
    // Each new window size is noted once it has been presented to, the first time with the frame shown.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w == traced_width_ && h == traced_height_) return;
    if (traced_width_ < 0 && frame_) test_trace_picture("frame", *frame_);
    traced_width_ = w;
    traced_height_ = h;
    test_trace("present window=%dx%d format=%u", w, h, chosen_.chosen_mode.format);
}

void carnival_platform::hold_for_screenshot() {
    // The animated show is compared with the window while the process stands still: the frame just
    // presented is saved, the requests to the X server are flushed (pumping events does), and the process
    // stops itself until the test sends SIGCONT.
    hold_requested = 0;
    if (frame_) test_trace_picture("held", *frame_);
    SDL_PumpEvents();
    test_trace("held %d", ++holds_);
    std::raise(SIGSTOP);
}

void carnival_platform::raise_priority() {
    // Needs privileges; without them the show simply runs at normal priority.
    bool raised = setpriority(PRIO_PROCESS, 0, -10) == 0;
    test_trace("priority %s", raised ? "raised" : "refused");
}

tick_source& carnival_platform::ticks() {
    if (music_time_) return music_ticks_;
    return ticks_;
}

// The show's clocks start just before the music does, both at 0 of the music's time.
bool carnival_platform::sound_init(int mixing_rate) {
    music_.set_clock(&music_ticks_);
    music_time_ = music_.init(mixing_rate);
    test_trace("sound rate=%d", music_time_ ? mixing_rate : 0);
    return music_time_;
}
bool carnival_platform::sound_load_song(const char* path) { return music_.load_song(path); }
void carnival_platform::sound_play_song() { music_.play_song(); }
int carnival_platform::sound_get_master_volume() { return music_.master_volume(); }
void carnival_platform::sound_set_master_volume(int volume) { music_.set_master_volume(volume); }

void carnival_platform::post_close() {
    SDL_Event event{};
    event.type = close_event_;
    SDL_PushEvent(&event);
}

void carnival_platform::release() {
    ::display_release();
    if (!sound_off_) {
        music_.free_song();
        music_.close();
    }
}
