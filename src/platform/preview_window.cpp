/*
 * Shows the previewer's picture: an SDL window with one renderer and two streaming textures, the
 * frame's at its own size and the bar's at window width. present uploads the frame and the bar's
 * pixels, and redraw copies the frame scaled into the top area and the bar unscaled under it.
 * set_bar_height replaces the bar buffer and texture and resizes the window, and the destructor
 * frees the textures, the renderer and the window in that order.
 */
#include "platform/preview_window.h"

#include <algorithm>
#include <string>

#include "base/fatal_error.h"

preview_window::preview_window(int frame_width, int frame_height, int scale, int bar_height)
    : frame_width_(frame_width), frame_height_(frame_height), scale_(scale),
      bar_(std::make_unique<imagebuffer>(frame_width * scale, bar_height)) {
    const int width = frame_width * scale, height = frame_height * scale + bar_height;
    window_ = SDL_CreateWindow("Pixel carnival preview", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_SHOWN);
    // Set before any texture exists, so both textures scale by nearest pixel and each frame pixel
    // becomes a sharp scale x scale block.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_) {
        frame_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, frame_width,
                                           frame_height);
        make_bar_texture();
    }
    // Each step runs only if the one before it succeeded, so this one check catches a missing
    // window, renderer or either texture.
    if (!frame_texture_ || !bar_texture_) {
        const std::string message = std::string("preview: cannot open its window: ") + SDL_GetError();
        fatal_error(window_, message.c_str());
    }
    SDL_RaiseWindow(window_);
    bar_->clear(0);
    // Until the first present the frame texture holds black, so a redraw for an exposed window
    // never shows uninitialised pixels; the pitch is 4 bytes per 32-bit pixel.
    const std::vector<uint32_t> black(std::size_t(frame_width) * std::size_t(frame_height), 0);
    SDL_UpdateTexture(frame_texture_, nullptr, black.data(), frame_width * 4);
}

void preview_window::make_bar_texture() {
    if (bar_texture_) SDL_DestroyTexture(bar_texture_);
    bar_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, bar_->width,
                                     bar_->height);
}

void preview_window::set_bar_height(int bar_height) {
    // The same height changes nothing: the window keeps its size and the bar its picture.
    if (bar_height == bar_->height) return;
    // The new bar keeps the window's width and starts black; whatever was drawn in the old one is
    // gone until the next draw and present.
    bar_ = std::make_unique<imagebuffer>(bar_->width, bar_height);
    bar_->clear(0);
    make_bar_texture();
    if (!bar_texture_) {
        const std::string message = std::string("preview: cannot grow its window: ") + SDL_GetError();
        fatal_error(window_, message.c_str());
    }
    SDL_SetWindowSize(window_, bar_->width, frame_height_ * scale_ + bar_height);
    keep_on_display();
}

// Only moves the window up, never sideways: with usable y 0 and height 1040, a 600-high window at
// y 600 ends at 1200 and moves to y 440; one taller than the display is put at its top.
void preview_window::keep_on_display() {
    const int display = SDL_GetWindowDisplayIndex(window_);
    SDL_Rect usable;
    // When the display or its usable bounds cannot be found, the window stays where it is.
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &width, &height);
    const int bottom = usable.y + usable.h;
    if (y + height > bottom) SDL_SetWindowPosition(window_, x, std::max(usable.y, bottom - height));
}

preview_window::~preview_window() {
    if (bar_texture_) SDL_DestroyTexture(bar_texture_);
    if (frame_texture_) SDL_DestroyTexture(frame_texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

// A frame of any other size leaves the texture's last picture in place, while the bar is uploaded
// every time.
void preview_window::present(const std::vector<uint32_t>& frame) {
    if (frame.size() == std::size_t(frame_width_) * std::size_t(frame_height_))
        SDL_UpdateTexture(frame_texture_, nullptr, frame.data(), frame_width_ * 4);
    SDL_UpdateTexture(bar_texture_, nullptr, bar_->pixels, bar_->width * 4);
    redraw();
}

void preview_window::redraw() {
    const SDL_Rect frame_area{0, 0, frame_width_ * scale_, frame_height_ * scale_};
    const SDL_Rect bar_area{0, frame_area.h, bar_->width, bar_->height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, frame_texture_, nullptr, &frame_area);
    SDL_RenderCopy(renderer_, bar_texture_, nullptr, &bar_area);
    SDL_RenderPresent(renderer_);
}
