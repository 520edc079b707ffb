#include "platform/web/web_platform.h"

#include <emscripten.h>

#include <cmath>

#include "platform/web/canvas.h"
#include "raster/rasterizer.h"

double page_ticks::now_ms() { return std::fmod(emscripten_get_now(), tick_wrap_ms); }

imagebuffer* web_platform::display_create(const intro_settings& settings) {
    frame_ = std::make_unique<imagebuffer>(settings.width, settings.height);
    frame_->clear(0);
    depth_ = std::make_unique<depthbuffer>(settings.width, settings.height);
    depth_->fill(0);
    set_target(*frame_, *depth_);
    return frame_.get();
}

void web_platform::display_present() { put_frame_on_canvas(*frame_); }
