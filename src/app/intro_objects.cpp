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
draw_context scene_context;
std::array<TextScroller2D, 3> scrollers;

intro_platform* show_platform = nullptr;
intro_settings show_settings;
imagebuffer* frame_buffer = nullptr;
imagebuffer* layer_buffer = nullptr;

namespace {

// The clocks exist before the platform does: they read its tick count through this.
class platform_ticks final : public tick_source {
public:
    double now_ms() override { return show_platform->ticks().now_ms(); }
};
platform_ticks show_ticks;

}  // namespace

demo_timer main_clock(show_ticks);
double demo_time = 0.0;
demo_timer ending_clock(show_ticks);
double ending_time = 0.0;
float ending_start_volume = 0.0f;

void reset_show_objects() {
    bump_layer = bump2D();
    top_bar = picture2D();
    bottom_bar = picture2D();
    words = {};
    end_flashes = {};
    loop_flashes = {};
    tiles = {};
    logos = {};
    scene = scene_player();
    scene_context = draw_context();
    scrollers = {};
    delete layer_buffer;
    layer_buffer = nullptr;
    frame_buffer = nullptr;
    main_clock = demo_timer(show_ticks);
    demo_time = 0.0;
    ending_clock = demo_timer(show_ticks);
    ending_time = 0.0;
    ending_start_volume = 0.0f;
}
