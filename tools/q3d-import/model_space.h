#pragma once
#include <assimp/quaternion.h>
#include <assimp/vector3.h>

#include "engine3d/quaternion.h"
#include "engine3d/vector3D.h"
#include "formats/q3d_writer.h"

// From the model's space to the scene's. Assimp hands every model right-handed with y up; the engine is
// left-handed with y up, so a model point (x, y, z) is the engine point (x, y, -z), and the scene file,
// z-up, holds it with y and z exchanged: (x, -z, y), the model turned to stand on its z axis, as a
// modeller of the format's time would have written it. Points are scaled into scene units; directions,
// rotations and scale factors are not.
struct model_space {
    float scale = 1.0f;

    vector3D point(const aiVector3D& p) const { return {scale * p.x, scale * p.y, -scale * p.z}; }
    static vector3D direction(const aiVector3D& d) { return {d.x, d.y, -d.z}; }
    // The same turn seen in the mirrored space: the axis mirrors and the angle changes sign.
    static quaternion rotation(const aiQuaternion& q) { return {-q.x, -q.y, q.z, q.w}; }
};

// An engine point or direction as the file holds it (the loader exchanges y and z back).
inline q3d_vec file_vec(const vector3D& v) { return {v.x, v.z, v.y}; }

// A unit quaternion as the file's axis and angle, the angle in [0, pi] (the shorter way round).
void axis_angle(const quaternion& q, q3d_vec& file_axis, float& angle);
