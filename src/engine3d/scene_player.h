#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "display/texture.h"
#include "engine3d/draw_context.h"
#include "engine3d/omni_light.h"
#include "engine3d/scene_camera.h"
#include "engine3d/scene_object.h"
#include "engine3d/float_track.h"
#include "engine3d/particle_system.h"
#include "raster/material.h"
#include "raster/rasterizer.h"
#include "fx2d/effect.h"

constexpr int MAX_OBJECTS = 5000;
constexpr int MAX_CAMERAS = 20;
constexpr int MAX_LIGHTS = 30;

// What a scene carries from one frame to the next: the depth scheme and its phase, and every particle
// system's particles. Everything else a frame draws follows from its time alone.
struct scene_snapshot {
    int32_t depth_phase = -1;
    std::vector<particle_state> particles;  // in the order of the scene's particle systems
    depth_snapshot depth;
};

// The effect that shows one animated 3D scene. The loader fills the tables below; init links and
// prepares everything once; render(t) draws the frame at the scene-local fraction of the window. Both
// draw with the context they are handed, which the scene's owner keeps from one frame to the next.
class scene_player : public effect {
public:
    scene_player();

    load_failure init(draw_context& context);
    void render(draw_context& context, double t);

    // Tables filled by the loader. Cameras and lights are reserved to their capacity so that records
    // never move; the loader must not append beyond MAX_CAMERAS and MAX_LIGHTS.
    std::vector<std::unique_ptr<scene_object>> objects;  // at most MAX_OBJECTS
    std::vector<scene_camera> cameras;
    std::vector<omni_light> lights;
    std::vector<texture> textures;
    // The pictures the scripts load outside the material slots (alpha maps, flares, billboards): records
    // that never move, owned with the scene.
    std::deque<texture> script_textures;
    // The script materials, then the built-ins "FLAT" and "RGB" at material_count and material_count + 1.
    std::vector<material> materials;
    int32_t material_count = 0;
    std::vector<float_track> material_tracks;  // one per script material; prepared, never evaluated
    int32_t frame_count = 0;

    int32_t depth_phase = -1;
    scene_camera* camera = nullptr;  // the one in use this frame

    // The depth offset from which the next pass of the scene starts the depth scheme afresh (clears and
    // all, as the first pass after init): there a float keeps 1/z to 2^-13, and the scene looks the same
    // after any number of passes. At 60 frames a second, with a near distance of 4, the first renewal
    // falls on the show's 90-second restart, so the show repeats exactly.
    static constexpr float depth_renew_offset = 1024.0f;

    // Link-pass counters, written by the objects' link().
    int32_t deferred_reserve = 0;
    int32_t particle_reserve = 0;  // particles of the systems linked so far

    // Saves what the next frame depends on; restoring it later (with the same scene loaded) makes the
    // next frame the one that followed the save. Both reuse the snapshot's storage. A snapshot of another
    // scene is refused: false (what was restored before the refusal is not undone).
    void save_state(const draw_context& context, scene_snapshot& into) const;
    bool restore_state(draw_context& context, const scene_snapshot& from);

    material* builtin_flat();
    material* builtin_rgb();
    // The material a face without one gets: "RGB" when the scene has lights, else "FLAT".
    material* builtin_for_scene();
    scene_object* find_object(const char* name);
    // The camera in use at frame time t: the first whose animation has not ended, else the last.
    scene_camera* select_camera(float t);

private:
    // A scene draws only with a context: the effect's own init() and render(t), which draw nothing, stay
    // out of reach through a scene_player.
    using effect::init;
    using effect::render;

    double previous_fraction_ = 0.0;  // of the window, at the last render: a smaller one starts a new pass

    void update_depth_phase(raster_state& raster, double f);
    void restart_stamps(draw_context& context);
    load_failure prepare_materials();
    load_failure link_objects();
    void bind_skins();
    void draw_batches(draw_context& context);
};
