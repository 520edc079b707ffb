#pragma once
#include "app/intro_platform.h"

// A stand-in for the show while the programme is not yet part of the program: the same loading of the
// display and the music, a still test picture presented frame after frame on a 90-second clock, and a
// 16-second ending that fades the music out and darkens the picture.
void stand_in_load(intro_platform& platform, const intro_settings& settings);
void stand_in_frame();
void stand_in_ending();
double stand_in_average_fps();

// The test picture: colour bars, grey and colour ramps, a one-pixel checkerboard and a caption.
void draw_test_picture(imagebuffer& picture);
