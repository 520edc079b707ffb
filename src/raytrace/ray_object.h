#pragma once
#include <cstdint>
#include <string>

#include "engine3d/scene_node.h"
#include "engine3d/vector3D.h"
#include "raytrace/ray.h"

struct ray_material;

// Every intersection ignores hits nearer than this, so a ray leaving a surface does not hit it again.
constexpr float RAY_MIN_DISTANCE = 1.0f;

// A shape of a ray-traced scene, placed as a scene node (relative rotation keys, the scale after the
// rotation). The loader fills the tracks, the position, the names and the material; the scene links the
// parent, prepares each shape once, animates them every frame (parents first when they come first) and
// then traces rays against them. Between animate calls a shape is only read, so any number of threads
// may trace against it.
class ray_object : public scene_node {
public:
    ray_object() = default;
    virtual ~ray_object() = default;
    ray_object(const ray_object&) = delete;
    ray_object& operator=(const ray_object&) = delete;

    // Once: prepares the tracks and the shape's constants. Returns 1, or -1 on failure.
    virtual int prepare_shape() { return 0; }
    // Any ray; on a hit at distance >= 1 writes r.t (and r.part) and returns 1.
    virtual int intersect(ray& /*r*/) const { return 0; }
    // The same for a ray starting at the eye given to the last animate, from the per-frame eye data.
    virtual int intersect_primary(ray& /*r*/) const { return 0; }
    // The unit surface normal at a point of the shape, for the part a ray hit.
    virtual vector3D normal_at(const vector3D& /*point*/, int32_t /*part*/) const { return {0.0f, 0.0f, 0.0f}; }
    // Places the shape at frame time f and computes its eye data for rays starting at eye.
    virtual void animate(float /*f*/, const vector3D& /*eye*/) {}
    // Corners (at most 8) of a convex hull around the animated shape, for culling; 0 for a shape no
    // ray hits.
    virtual int32_t hull(vector3D* /*corners*/) const { return 0; }

    ray_material* material = nullptr;
    vector3D pivot{};
    std::string parent_name;  // empty when none
    ray_object* parent = nullptr;
    int32_t child_count = 0;
    std::string name;

protected:
    // The hull corners of a box of half extents h in the shape's frame.
    int32_t box_hull(vector3D* corners, const vector3D& h) const;
    // The steps every shape shares: the tracks prepared, a still unlinked position made fixed.
    void prepare_tracks();
    // R, S, the position and the world matrix at f, through the parent when there is one.
    void animate_transform(float f);
};
