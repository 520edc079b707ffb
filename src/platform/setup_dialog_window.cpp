/*
 * Runs the setup dialog in its own SDL window: the dialog's state is drawn into a fixed-size
 * picture, uploaded to a streaming texture and stretched over the window. Events for this window
 * are turned into setup_click and setup_press calls, whose outcome decides whether the loop goes
 * on, redraws, shows the refusal message, or returns. The window, renderer and texture are
 * released by dialog_window's destructor on every return, and a failure to create them or to wait
 * for events is fatal.
 */
#include "platform/setup_dialog_window.h"

#include "base/fatal_error.h"
#include "app/setup_dialog.h"
#include "app/setup_dialog_drawing.h"
#include "app/setup_dialog_input.h"
#include "platform/display.h"
#include "platform/test_trace.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {
constexpr const char* dialog_caption = "Pixel carnival setup";

// Owns the dialog's SDL objects; its destructor frees whichever of them were created, so a partial
// set-up or any return from run_setup_dialog releases them.
struct dialog_window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    imagebuffer picture{setup_dialog_width, setup_dialog_height};

    ~dialog_window() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }

    // Redraws the whole picture from the dialog's state on each call; with tracing on, it also
    // writes the picture as "dialog" and one line naming the selected device, mode and flags.
    void show(const setup_dialog& dialog) {
        draw_setup_dialog(dialog, picture);
        SDL_UpdateTexture(texture, nullptr, picture.pixels, picture.width * 4);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        if (test_trace_enabled()) {
            test_trace_picture("dialog", picture);
            test_trace("dialog device=%s mode=%s full_screen=%d no_sound=%d focus=%d open_list=%d",
                       dialog.devices[dialog.selected_device].name,
                       dialog.mode_texts[std::size_t(dialog.selected_mode)].c_str(), dialog.full_screen ? 1 : 0,
                       dialog.no_sound ? 1 : 0, dialog.focus, dialog.open_list);
        }
    }
};

// Keys with no dialog meaning give nullopt, so they neither change the dialog nor redraw it;
// Alt+Down and F4 both open the list, and Shift+Tab moves focus back.
std::optional<setup_key> key_of(const SDL_KeyboardEvent& key) {
    bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    switch (key.keysym.sym) {
    case SDLK_TAB: return shift ? setup_key::back_tab : setup_key::tab;
    case SDLK_UP: return setup_key::up;
    case SDLK_DOWN: return alt ? setup_key::open_list : setup_key::down;
    case SDLK_LEFT: return setup_key::left;
    case SDLK_RIGHT: return setup_key::right;
    case SDLK_SPACE: return setup_key::space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return setup_key::enter;
    case SDLK_ESCAPE: return setup_key::escape;
    case SDLK_F4: return setup_key::open_list;
    default: return std::nullopt;
    }
}
}  // namespace

bool run_setup_dialog(display_settings& chosen, bool& sound_off) {
    dialog_window w;
    w.window = SDL_CreateWindow(dialog_caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, setup_dialog_width,
                                setup_dialog_height, SDL_WINDOW_SHOWN);
    if (w.window) w.renderer = SDL_CreateRenderer(w.window, -1, 0);
    if (w.renderer)
        w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                      setup_dialog_width, setup_dialog_height);
    // Each object is created only if the one before it was, so a missing texture also covers a
    // failed window or renderer.
    if (!w.texture) {
        std::string message = std::string("setup dialog: cannot open its window: ") + SDL_GetError();
        fatal_error(nullptr, message.c_str());
    }
    SDL_RaiseWindow(w.window);

    setup_dialog dialog;
    const display_settings* devices = nullptr;
    // The device list comes from the display layer as a pointer and count, and the dialog is
    // opened on it before the first picture is shown.
    int count = display_enumerate(&devices);
    setup_open(dialog, devices, count, w.window);
    w.show(dialog);

    const Uint32 window_id = SDL_GetWindowID(w.window);
    SDL_Event event;
    // Each event yields one outcome, open unless a handler says otherwise.
    while (SDL_WaitEvent(&event)) {
        setup_outcome outcome = setup_outcome::open;
        bool redraw = false;
        switch (event.type) {
        case SDL_QUIT:
            outcome = setup_outcome::cancelled;
            break;
        case SDL_WINDOWEVENT:
            // Events for other windows are ignored, but an exposed event for this one triggers a
            // redraw.
            if (event.window.windowID != window_id) break;
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) outcome = setup_outcome::cancelled;
            redraw = event.window.event == SDL_WINDOWEVENT_EXPOSED;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.windowID != window_id || event.button.button != SDL_BUTTON_LEFT) break;
            {
                // Click positions are window pixels; the picture may be shown at another size.
                int ww = setup_dialog_width, wh = setup_dialog_height;
                SDL_GetWindowSize(w.window, &ww, &wh);
                // Window pixels are mapped into picture pixels: in a window twice the picture's
                // width, a click at x 200 becomes x 100; the max keeps a zero reported size from
                // dividing by zero.
                outcome = setup_click(dialog, event.button.x * setup_dialog_width / std::max(ww, 1),
                                      event.button.y * setup_dialog_height / std::max(wh, 1));
                redraw = true;
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.windowID != window_id) break;
            if (auto key = key_of(event.key)) {
                outcome = setup_press(dialog, *key);
                redraw = true;
            }
            break;
        default:
            break;
        }
        // Cancel and accept return before any redraw, so the window closes on the picture last
        // shown.
        if (outcome == setup_outcome::cancelled) {
            test_trace("dialog cancelled");
            return false;
        }
        if (outcome == setup_outcome::accepted) {
            // Only an accepted dialog writes the outputs; on cancel chosen and sound_off keep what
            // the caller passed in.
            chosen = dialog.result;
            sound_off = dialog.no_sound;
            test_trace("dialog accepted mode=%ux%ux%d format=%u full_screen=%d no_sound=%d", chosen.chosen_mode.width,
                       chosen.chosen_mode.height, int(chosen.chosen_mode.bits), chosen.chosen_mode.format,
                       chosen.full_screen, sound_off ? 1 : 0);
            return true;
        }
        if (redraw) w.show(dialog);
        // After the message box closes the dialog is drawn again, as the box may have covered it.
        if (outcome == setup_outcome::refused) {
            test_trace("dialog refused");
            show_message(w.window, setup_refusal_text);
            w.show(dialog);
        }
    }
    // SDL_WaitEvent returns 0 only on an error, so leaving the loop is fatal.
    fatal_error(w.window, "setup dialog: the event queue failed");
}
