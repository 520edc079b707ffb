#pragma once
#include "engine3d/draw_context.h"
#include "engine3d/face3d.h"
#include "raster/material.h"

// Queues a face for this frame's drawing: transparent faces into the deferred list, others into
// their material's list. A face whose three vertices are all behind the near plane is dropped.
inline void file_face(draw_context& context, face3D* f) {
    if (f->vertices[0]->stamp & f->vertices[1]->stamp & f->vertices[2]->stamp & VERTEX_CLIPPED) return;
    const material& m = *f->mat;
    if (m.flags & MATERIAL_TRANSPARENT) {
        context.deferred_list.push(f);
    } else if (m.face_list >= 0) {
        context.material_lists[static_cast<size_t>(m.face_list)].push(f);
    }
}
