#pragma once
#include "display/display_mode.h"

// Runs the setup dialog in its own small window until OK is accepted or the dialog is cancelled.
// On OK: chosen is the current device's record with the chosen mode and full-screen flag, and sound_off
// the "No Sound" box. Returns false on Cancel (the window's close button counts as Cancel).
bool run_setup_dialog(display_settings& chosen, bool& sound_off);
