#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "display/imagebuffer.h"

// The previewer's window "Pixel carnival preview": the show's frame magnified by a whole factor at the
// top, the timeline bar under it at its own size, each through a streaming texture of 32-bit pixels.
class preview_window {
public:
    // Opens the window for a frame of frame_width x frame_height shown `scale` times as large over a bar
    // of bar_height; a failure is fatal.
    preview_window(int frame_width, int frame_height, int scale, int bar_height);
    ~preview_window();
    preview_window(const preview_window&) = delete;
    preview_window& operator=(const preview_window&) = delete;

    SDL_Window* window() const { return window_; }
    Uint32 id() const { return SDL_GetWindowID(window_); }
    // The bar's picture, as wide as the window; draw into it before present.
    imagebuffer& bar() { return *bar_; }
    // Gives the bar another height, the window growing or shrinking with it (a show with other lanes); a
    // window that would reach past the bottom of its display moves up, as far as the display's top.
    void set_bar_height(int bar_height);
    int frame_area_height() const { return frame_height_ * scale_; }

    // Shows the frame's pixels (frame_width x frame_height of them) and the bar.
    void present(const std::vector<uint32_t>& frame);
    // Shows the last picture again (after the window was uncovered).
    void redraw();

private:
    void make_bar_texture();
    void keep_on_display();

    int frame_width_, frame_height_, scale_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_texture_ = nullptr;
    SDL_Texture* bar_texture_ = nullptr;
    std::unique_ptr<imagebuffer> bar_;
};
