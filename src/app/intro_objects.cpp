#include "app/intro_objects.h"

// In the show's construction order: bump layer, bars, words, flashes, tiles and logos, scene, scrollers.
bump2D bump_layer;
picture2D top_bar, bottom_bar;
std::array<picture2D, 4> words;
std::array<flash2D, 4> end_flashes;
std::array<flash2D, 3> loop_flashes;
std::array<quadro2D, 12> tiles;
std::array<quadro2D, 3> logos;
scene_player scene;
std::array<TextScroller2D, 3> scrollers;

intro_platform* show_platform = nullptr;
intro_settings show_settings;
imagebuffer* frame_buffer = nullptr;
imagebuffer* layer_buffer = nullptr;

demo_timer main_clock;
double demo_time = 0.0;
demo_timer ending_clock;
