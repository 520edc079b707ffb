#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "display/imagebuffer.h"
#include "engine3d/frame_state.h"
#include "raster/raster_state.h"

// What a scene draws its frames with. Whoever shows the scene owns one and hands it to the scene's
// init and render, which hand it on to every object's draw: the rasterizer's registers with the target
// they draw into, the depth buffer, the view of the frame, the frame stamp and the frame's draw lists.
// init sizes the lists for its scene once; render empties and fills them every frame.
struct draw_context {
    raster_state raster;
    std::unique_ptr<depthbuffer> depth;  // made by set_frame, the size of the frame
    frame_state view;
    int32_t frame_stamp = 0;  // advances by 4 per frame; vertex stamps compare against it
    face_queue deferred_list;  // transparent faces of the frame, drawn last, farthest first
    std::vector<face_queue> material_lists;  // opaque faces, one list per material (material::face_list)
};

// Draws into frame from now on, with a depth buffer of its size; as set_target, the depth scheme starts
// afresh.
void set_frame(draw_context& context, imagebuffer& frame);
