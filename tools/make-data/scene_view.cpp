// scene-view: a looking aid for the scene, not part of the build's output. Draws the scene of a Data
// folder at the given fractions of its animation and writes, for each, the drawn frame and the frame
// as bump2D embosses it with the show's light map (fractions in increasing order):
//   scene-view DATA_FOLDER OUTPUT_PREFIX FRACTION...
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/fatal_error.h"
#include "display/imagebuffer.h"
#include "engine3d/math_init.h"
#include "engine3d/scene_player.h"
#include "formats/q3d_loader.h"
#include "fx2d/bump2D.h"
#include "image_writers.h"
#include "raster/rasterizer.h"

namespace {

canvas to_canvas(const imagebuffer& b) {
    canvas c(b.width, b.height);
    for (int i = 0; i < b.count; ++i) {
        const uint32_t p = b.pixels[i];
        c.pixels[static_cast<size_t>(i)] = {static_cast<float>((p >> 16) & 0xFF) / 255.0f,
                                           static_cast<float>((p >> 8) & 0xFF) / 255.0f,
                                           static_cast<float>(p & 0xFF) / 255.0f};
    }
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: scene-view DATA_FOLDER OUTPUT_PREFIX FRACTION...\n");
        return 2;
    }
    const std::filesystem::path data = std::filesystem::absolute(argv[1]);
    const std::string prefix = std::filesystem::absolute(argv[2]).string();

    imagebuffer frame(320, 240), layer(320, 240);
    draw_context context;
    set_frame(context, frame);
    scene_player scene;
    scene.set_imagebuffer(&frame);
    stop_on(load_scene(scene, (data / "marelo").string().c_str()));
    scene.set_time(0, 1);
    stop_on(scene.init(context));
    bump2D bump;
    bump.set_imagebuffer(&layer);
    bump.set_time(0, 1);
    stop_on(bump.load_lightmap((data / "light1.jpg").string().c_str()));
    bump.set_heightmap_buffer(frame);
    stop_on(bump.init());
    math_init();

    // The show draws 900 frames a pass at 60 frames a second; the frames before each fraction are drawn
    // too, so that particles have the history they have in the show.
    constexpr double show_step = 1.0 / 900.0;
    double drawn = 0.0;
    for (int i = 3; i < argc; ++i) {
        const double at = std::atof(argv[i]);
        for (; drawn + show_step < at; drawn += show_step) scene.render(context, drawn);
        drawn = at;
        frame.clear(0);
        scene.render(context, at);
        bump.render(0);
        const std::string name = prefix + "_" + std::to_string(i - 3);
        write_png(name + "_raw.png", to_canvas(frame));
        write_png(name + "_bump.png", to_canvas(layer));
    }
    return 0;
}
