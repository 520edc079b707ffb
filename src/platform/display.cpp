/*
 * Keeps one process-wide presenter record: the device list, the window, an SDL renderer, one
 * streaming texture, the chosen format and the frame imagebuffer the show draws into.
 * display_enumerate fills the device record once from the fixed mode table. display_create
 * releases any earlier setup, then makes a cleared frame, a renderer and a texture in the mode's
 * format. display_present copies or converts the frame into that texture and draws it scaled into
 * the window, and display_release destroys the texture, the renderer and the frame. Until
 * display_create has made a texture, display_present returns at once.
 */
#include "platform/display.h"

#include "base/fatal_error.h"
#include "display/convert_565.h"
#include "display/frame_viewport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
// What the presenter offers: 320x240 in the three formats the show can use, and larger sizes so that
// the dialog has modes to refuse. Refresh rates repeat some sizes, as a real adapter's list does.
constexpr raw_display_mode offered_modes[] = {
    {320, 240, format_x8r8g8b8, 60}, {320, 240, format_x8r8g8b8, 75}, {640, 480, format_x8r8g8b8, 60},
    {800, 600, format_x8r8g8b8, 60}, {320, 240, format_r5g6b5, 60},   {640, 480, format_r5g6b5, 60},
    {640, 480, format_r5g6b5, 75},   {800, 600, format_r5g6b5, 60},   {320, 240, format_x1r5g5b5, 60},
};

// SDL reports failures as text; the fatal path names them with the code of an unavailable device.
constexpr uint32_t error_not_available = 0x8876086A;

// Lives for the whole process: devices and enumerated outlast display_release, while the renderer,
// texture and frame are remade by each display_create.
struct display_state {
    display_settings devices;
    bool enumerated = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    uint32_t format = 0;
    bool full_screen = false;
    std::unique_ptr<imagebuffer> frame;
};
display_state g_display;

// Any format not listed here, X1R5G5B5 included, maps to RGB555.
uint32_t sdl_format(uint32_t format) {
    switch (format) {
    case format_r8g8b8: return SDL_PIXELFORMAT_RGB24;
    case format_a8r8g8b8: return SDL_PIXELFORMAT_ARGB8888;
    case format_x8r8g8b8: return SDL_PIXELFORMAT_RGB888;
    case format_r5g6b5: return SDL_PIXELFORMAT_RGB565;
    default: return SDL_PIXELFORMAT_RGB555;
    }
}

// SDL's own error text is printed first, because check_dx_error only receives the fixed code and
// the name of the call.
[[noreturn]] void creation_failed(SDL_Window* window, const char* call) {
    std::fprintf(stderr, "display_create: %s failed: %s\n", call, SDL_GetError());
    check_dx_error(window, error_not_available, call);
    std::abort();  // check_dx_error does not return on a nonzero code
}

// A texture of a format that is never written still shows a defined (black) picture.
void clear_texture(SDL_Texture* texture, int height) {
    void* pixels;
    int pitch;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
    // The pitch can be wider than a row of pixels, so the whole locked area is pitch times height
    // bytes.
    std::memset(pixels, 0, std::size_t(pitch) * std::size_t(height));
    SDL_UnlockTexture(texture);
}
}  // namespace

int display_enumerate(const display_settings** devices) {
    display_settings& d = g_display.devices;
    if (!g_display.enumerated) {
        std::snprintf(d.name, sizeof d.name, "REF");
        d.device_type = 2;
        collect_display_modes(d, offered_modes, int(std::size(offered_modes)));
        d.windowed_capable = 1;  // a window is always available to an SDL renderer
        g_display.enumerated = true;
    }
    // Checked on every call, not only the first, so a record whose collected list holds no mode
    // reports no device each time.
    if (d.mode_count == 0) {
        *devices = nullptr;
        return -1;
    }
    *devices = &d;
    return 1;
}

imagebuffer* display_create(SDL_Window* window, const display_settings* settings) {
    if (settings == nullptr) return nullptr;
    // Releasing first lets a second call replace the earlier renderer, texture and frame.
    display_release();
    display_state& s = g_display;
    s.window = window;
    set_error_owner(window);
    const display_mode& mode = settings->chosen_mode;
    int32_t width = int32_t(mode.width), height = int32_t(mode.height);
    s.frame = std::make_unique<imagebuffer>(width, height);
    s.frame->clear(0);
    // A device that cannot run windowed is scaled as in full screen.
    s.full_screen = settings->full_screen != 0 || !settings->windowed_capable;

    // SDL reads this hint when a texture is created, so it has to be set before SDL_CreateTexture.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    s.renderer = SDL_CreateRenderer(window, -1, 0);
    if (s.renderer == nullptr) creation_failed(window, "SDL_CreateRenderer");
    s.texture = SDL_CreateTexture(s.renderer, sdl_format(mode.format), SDL_TEXTUREACCESS_STREAMING, width, height);
    if (s.texture == nullptr) creation_failed(window, "SDL_CreateTexture");
    clear_texture(s.texture, height);
    s.format = mode.format;
    return s.frame.get();
}

void display_present() {
    display_state& s = g_display;
    if (s.texture == nullptr) return;
    const imagebuffer& frame = *s.frame;
    // Only these three formats are ever written; a texture in any other format keeps the black
    // from clear_texture.
    if (s.format == format_x8r8g8b8 || s.format == format_r5g6b5 || s.format == format_x1r5g5b5) {
        void* locked;
        int pitch;
        if (SDL_LockTexture(s.texture, nullptr, &locked, &pitch) == 0) {
            auto* row = static_cast<uint8_t*>(locked);
            const uint32_t* source = frame.pixels;
            // The row pointer advances by the texture's pitch and the source by the frame's width,
            // since locked rows may be padded; a 320-wide X8R8G8B8 frame copies 1280 bytes per
            // row.
            for (int32_t y = 0; y < frame.height; ++y, row += pitch, source += frame.width) {
                if (s.format == format_x8r8g8b8)
                    std::memcpy(row, source, std::size_t(frame.width) * 4);
                else if (s.format == format_r5g6b5)
                    convert_to_565(reinterpret_cast<uint16_t*>(row), source, frame.width);
                else
                    convert_to_555(reinterpret_cast<uint16_t*>(row), source, frame.width);
            }
            SDL_UnlockTexture(s.texture);
        }
    }
    // The output size is in pixels and can differ from the window size on a high-density display.
    int output_width = 0, output_height = 0;
    SDL_GetRendererOutputSize(s.renderer, &output_width, &output_height);
    viewport v = frame_viewport(output_width, output_height, frame.width, frame.height, s.full_screen);
    SDL_Rect target{v.x, v.y, v.width, v.height};
    // The black clear fills the bars around the centred picture.
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    SDL_RenderCopy(s.renderer, s.texture, nullptr, &target);
    SDL_RenderPresent(s.renderer);
}

void display_release() {
    display_state& s = g_display;
    // The texture is destroyed before the renderer that made it; each pointer is then nulled so
    // that a repeated release, or a present after it, does nothing.
    if (s.texture) SDL_DestroyTexture(s.texture);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    s.texture = nullptr;
    s.renderer = nullptr;
    s.window = nullptr;
    s.frame.reset();
}
