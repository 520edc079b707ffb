#pragma once
#include <cstdint>
#include <vector>

#include "base/load_failure.h"
#include "raster/corner3d.h"
#include "raster/material.h"

class imagebuffer;
class depthbuffer;
struct texture;
struct raster_state;

// The software rasterizer's public operations, each on a drawing context (raster_state) that the caller
// owns. A context draws into one target at a time, with a depth buffer that holds offset + 1/z and is
// raised once per frame instead of being cleared.

// Records the target and its depth buffer, zeroes the depth offset and step, builds the saturating tables;
// no material is current and the next begin_drawing starts a frame.
void set_target(raster_state& s, imagebuffer& frame, depthbuffer& depth);

// Checks that a texture can be drawn (present, power-of-two sides, packed colour for AddUpdate_Texture);
// the failure, logged, names the texture's file otherwise.
load_failure AddUpdate_Texture(const texture* t);
load_failure AddUpdate_AlphaTexture(const texture* t);

// Builds the material's tables and chooses its triangle and span routines; reads no context. Fails when a
// map of the material cannot be drawn.
load_failure prepare_material(material& m);

// Makes m current and returns its triangle routine; for no material the routine that draws nothing.
triangle_routine select_material(raster_state& s, material* m);

// Fills the depth buffer with 1/value and zeroes the depth offset.
void clear_depth(raster_state& s, float value);

// The offset the depth values of the next frame start from: it grows by the depth step every frame, and
// float depth values lose precision as it grows.
float depth_offset(const raster_state& s);

// Depth step = 1/near; far is not used.
void set_depth_step(raster_state& s, float near, float far);

// Once per frame before the first triangle: raises the depth offset if the last frame ended.
void begin_drawing(raster_state& s);

// After the last triangle of a frame.
void end_frame(raster_state& s);

// The depth scheme between two frames: the stored values, the offset and its step, and whether the last
// frame ended. Put back, it lets drawing go on exactly as it went on from the frame it was taken after.
struct depth_snapshot {
    std::vector<uint32_t> values;
    float offset = 0.0f;
    float step = 0.0f;
    bool frame_ended = true;
};

// Copies the target's depth scheme into into (reusing its storage once it has the size).
void save_depth(const raster_state& s, depth_snapshot& into);
// Puts a scheme saved from a target of the same size back; false, restoring nothing, when the sizes differ.
bool restore_depth(raster_state& s, const depth_snapshot& from);

// The empty triangle routine.
void draw_nothing(const raster_state& s, const corner3D* a, const corner3D* b, const corner3D* c);
