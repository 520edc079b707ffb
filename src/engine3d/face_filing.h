#pragma once
#include "engine3d/face3d.h"
#include "engine3d/frame_state.h"
#include "raster/material.h"

// Queues a face for this frame's drawing: transparent faces into the deferred list, others into
// their material's list. A face whose three vertices are all behind the near plane is dropped.
inline void file_face(face3D* f) {
    if (f->vertices[0]->stamp & f->vertices[1]->stamp & f->vertices[2]->stamp & VERTEX_CLIPPED) return;
    material& m = *f->mat;
    if (m.flags & MATERIAL_TRANSPARENT) {
        deferred_list.push(f);
    } else if (m.face_cursor < m.faces + m.face_capacity) {
        *m.face_cursor++ = f;
    }
}
