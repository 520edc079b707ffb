#include "platform/message_box.h"

#include "base/fatal_error.h"

#include <SDL.h>

namespace {
void show_box(window_handle owner, const char* text, const char* caption) {
    // Blocks until the box is dismissed; without a display it fails at once and the caller carries on.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, static_cast<SDL_Window*>(owner));
}
}  // namespace

void install_message_box() { set_message_box_hook(&show_box); }
