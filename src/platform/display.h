#pragma once
#include <SDL.h>

#include "display/display_mode.h"
#include "display/imagebuffer.h"

// The presenter: lists its modes for the setup dialog, owns the frame imagebuffer, and shows the frame in a window through an SDL renderer and one streaming texture of the chosen format.

// Lists the modes as one device "REF"; returns the device count (1) and points *devices at the record.
int display_enumerate(const display_settings** devices);

// Creates the frame imagebuffer (cleared) and sets up presenting on window in the chosen mode. Returns the frame imagebuffer; null when settings is null. A failure is fatal.
imagebuffer* display_create(SDL_Window* window, const display_settings* settings);

// Shows the frame: X8R8G8B8 copies it, R5G6B5 converts it to 5-6-5, X1R5G5B5 to 1-5-5-5; other formats
// are presented but never written. The picture is scaled to the window (whole multiples in a window, aspect kept in full
// screen), centred on black.
void display_present();

// Releases the renderer, the texture and the frame; safe when nothing was created.
void display_release();
