#pragma once
#include <array>

#include "app/demo_timer.h"
#include "app/intro_platform.h"
#include "engine3d/draw_context.h"
#include "engine3d/scene_player.h"
#include "fx2d/TextScroller2D.h"
#include "fx2d/bump2D.h"
#include "fx2d/flash2D.h"
#include "fx2d/picture2D.h"
#include "fx2d/quadro2D.h"

// The show's global objects, defined in this order in one file so that they are constructed in this order
// before main runs. The programme configures them in intro_load and draws them every frame after.
extern bump2D bump_layer;
extern picture2D top_bar, bottom_bar;
extern std::array<picture2D, 4> words;
extern std::array<flash2D, 4> end_flashes;
extern std::array<flash2D, 3> loop_flashes;
extern std::array<quadro2D, 12> tiles;
extern std::array<quadro2D, 3> logos;
extern scene_player scene;
// What the scene draws with: the frame as its target, the depth buffer, the rasterizer's registers.
extern draw_context scene_context;
extern std::array<TextScroller2D, 3> scrollers;

// The surroundings and settings given to intro_load, and the two buffers: the frame (the platform's)
// and the layer.
extern intro_platform* show_platform;
extern intro_settings show_settings;
extern imagebuffer* frame_buffer;
extern imagebuffer* layer_buffer;

// The 90-second main clock and the demo time t of the next loop frame; the 16-second ending clock. Both
// read the tick count of the platform given to intro_load.
extern demo_timer main_clock;
extern double demo_time;
extern demo_timer ending_clock;
// The ending: u, its clock's normalised time, and the music's volume when it began.
extern double ending_time;
extern float ending_start_volume;

// Puts every object back in its freshly constructed state and frees the layer, so that the show can be
// loaded again in the same process.
void reset_show_objects();
