#pragma once
#include <memory>
#include <vector>

#include "app/demo_timer.h"
#include "app/intro_platform.h"
#include "app/show_programme.h"
#include "display/imagebuffer.h"
#include "engine3d/draw_context.h"
#include "engine3d/scene_player.h"
#include "fx2d/TextScroller2D.h"
#include "fx2d/bump2D.h"
#include "fx2d/effect.h"
#include "fx2d/flash2D.h"
#include "fx2d/picture2D.h"
#include "fx2d/quadro2D.h"

// One show: everything it draws with, from its load to its end. The effects point at the show's buffers,
// so a show stays where it was made (intro_load hands it out on the heap). Shows are independent of each
// other; each has its platform, which outlives it.
struct intro_show {
    // Takes the frame the platform gives it and makes the layer and the depthbuffer of the same size;
    // nothing is loaded yet (intro_load does that).
    intro_show(intro_platform& platform, const intro_settings& settings);
    intro_show(const intro_show&) = delete;
    intro_show& operator=(const intro_show&) = delete;

    intro_platform& platform;
    const intro_settings settings;

    // The frame is the platform's, presented every frame; the layer and the depth values are the show's.
    imagebuffer& frame;
    imagebuffer layer;
    depthbuffer depth;

    // The 90-second main clock and the demo time t of the next loop frame; the 16-second ending clock with
    // its time u, and the music's volume when the ending began. Both clocks read the platform's ticks.
    demo_timer main_clock;
    double demo_time = 0.0;
    demo_timer ending_clock;
    double ending_time = 0.0;
    float ending_start_volume = 0.0f;

    // What the data folder's show file says; the effects below are made from it.
    show_programme programme;

    // An effect of the library, drawn after a step of the loop frame.
    struct scheduled_layer {
        std::unique_ptr<effect> drawn;
        layer_step after;
    };

    // The effects, configured by intro_load: the loop's layers (scene and bump layer into the frame and
    // the layer, scrollers, logos and loop flashes into the layer, the library's effects where the
    // programme puts them) and the ending's (tiles, words and end flashes into the frame).
    bump2D bump_layer;
    picture2D top_bar, bottom_bar;
    std::vector<picture2D> words;
    std::vector<flash2D> end_flashes;
    std::vector<flash2D> loop_flashes;
    std::vector<quadro2D> tiles;
    std::vector<quadro2D> logos;
    scene_player scene;
    // What the scene draws with: the rasterizer pointed at the frame and the depth values, the frame
    // stamp, the view and the draw lists.
    draw_context scene_context;
    std::vector<TextScroller2D> scrollers;
    std::vector<scheduled_layer> layers;
};
