#pragma once
#include <cstdint>

class patch_object;
class q3d_payload;

// The patch object chunk after its parent and material: pivot (not exchanged), vertices, handles,
// texture vertices and patch records. A patch of a kind other than 0 ends the load with "Load Q3D
// error: trovata una patch non quadrata"; an index outside the vertices, handles or texture vertices
// is refused with a message naming the chunk.
void read_patch_body(patch_object& patch, q3d_payload& in);

// Patch vertex and handle tracks: the point's index, then a patch track for it. An index beyond the
// object's vertices or handles is refused.
void read_patch_point_track(int32_t type, patch_object& patch, q3d_payload& in);
