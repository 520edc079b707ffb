#pragma once

class q3d_payload;
struct scene_camera;

// The payload of a camera chunk: near and far distance, the full field of view (the camera keeps half
// of it and the tangent of that half's size), roll, position and target.
void read_camera_chunk(q3d_payload& in, scene_camera& camera);
