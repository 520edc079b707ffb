#pragma once
#include <cstdint>
#include <string>

#include "base/load_failure.h"

// The program's ways of stopping on an error. Each shows its text in a message box captioned
// "QX-Debug" (through the hook the platform layer installs; headless runs have none), always writes it
// to stderr as well, and ends the process with exit status 1. None of them returns.

// Opaque owner of a message box: the main window, the setup dialog, or null.
using window_handle = void*;

// Shows a message box; installed by the platform layer. Without a hook nothing is shown.
using message_box_hook = void (*)(window_handle owner, const char* text, const char* caption);
void set_message_box_hook(message_box_hook hook);

// The window that loaders and the rasterizer use as owner of their messages (null until the display exists).
void set_error_owner(window_handle owner);
window_handle error_owner();

// Shows text in a "QX-Debug" box through the hook, without ending anything (the frame-rate box uses it).
void show_message(window_handle owner, const char* text);

[[noreturn]] void fatal_error(window_handle owner, const char* text);

// Writes "Debug_Error: <text>\n" to "debug_error.txt" in the working directory, then as fatal_error.
[[noreturn]] void Debug_Error(window_handle owner, const char* text);

// Returns when result is 0; otherwise Debug_Error with "QX-DX Error: <call> - <name of the code>".
void check_dx_error(window_handle owner, uint32_t result, const char* call);

// The name check_dx_error gives a result code ("? UNKNOWN DX ERROR" for codes outside its table).
const char* dx_error_name(uint32_t result);

// For the program's edge only: ends the program with the failure the way it asks (through Debug_Error
// when it is logged, else fatal_error); returns when there is none. A report ends it with its first
// failure, after writing every failure to stderr.
void stop_on(const load_failure& failure);
void stop_on(const load_report& report);
