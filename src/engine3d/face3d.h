#pragma once
#include <cstdint>

#include "raster/corner3d.h"
#include "engine3d/vector3D.h"
#include "engine3d/vertex3d.h"

struct material;

// One triangle of a mesh. Points into its object's vertex, normal and corner arrays and into the
// scene's material array.
struct face3D {
    vector3D centre{};            // object space, mean of the three vertex positions
    material* mat = nullptr;      // null until linked: then the object's default or a built-in
    vector3D normal{};            // unit length, object space
    float depth = 0.0f;           // sort key, rewritten every frame
    vertex3D* vertices[3] = {};   // file winding order; null marks an index the file got wrong
    vector3D* normals[3] = {};    // one per corner
    corner3D* corners[3] = {};
    float radius = 0.0f;          // largest distance from the centre to a vertex
    int32_t mapping[3] = {-1, -1, -1};  // indices into the object's mapping coordinates, -1 when none
};
