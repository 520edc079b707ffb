#pragma once
#include "app/setup_dialog.h"
#include "display/imagebuffer.h"

// Draws the setup dialog with the 8x8 font into a picture of setup_dialog_width x setup_dialog_height:
// labels, the two drop-down lists (and the open one's entries), the radio pair, the check box, the
// buttons and the keyboard focus.
void draw_setup_dialog(const setup_dialog& dialog, imagebuffer& picture);
