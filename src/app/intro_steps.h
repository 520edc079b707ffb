#pragma once
#include <cstdint>

struct intro_show;

// The drawing steps that the loop frame and the ending share.

// Clears the band between the bars, draws the scene at the fraction of its 15-second cycle, and the
// bump layer, scrollers and logos whose windows contain t.
void draw_loop_layers(intro_show& show, double t);

// The loop flashes whose windows contain t, and the layers drawn after them (the ending leaves both out).
void draw_loop_flashes(intro_show& show, double t);

// Copies the top bar, the band of the layer and the bottom bar into the frame.
void compose_frame(intro_show& show);

// rt - trunc(rt): the scene repeats r times per pass (six in the default show).
double scene_time(double t, int32_t repeats = 6);
