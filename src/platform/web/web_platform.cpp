/*
 * The page's clock wraps at tick_wrap_ms like a tick counter, and every presented frame is copied
 * to the canvas.
 */
#include "platform/web/web_platform.h"

#include <emscripten.h>

#include <cmath>

double page_ticks::now_ms() { return std::fmod(emscripten_get_now(), tick_wrap_ms); }

// A show played again gets the same frame.
imagebuffer& web_platform::display_create(const intro_settings& settings) {
    if (!frame_ || frame_->width != settings.width || frame_->height != settings.height) {
        frame_ = std::make_unique<imagebuffer>(settings.width, settings.height);
    }
    // Cleared even when reused, so a replay starts from zeroed pixels.
    frame_->clear(0);
    return *frame_;
}

void web_platform::display_present() { canvas_.put(*frame_); }
