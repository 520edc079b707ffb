#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/load_failure.h"

#include "display/texture.h"
#include "raster/corner3d.h"
#include "engine3d/face3d.h"
#include "engine3d/flare_quad.h"
#include "engine3d/matrix3D.h"
#include "engine3d/scene_node.h"
#include "engine3d/skin_pose.h"
#include "engine3d/vector3D.h"
#include "engine3d/vertex3d.h"
#include "raster/material.h"

class modifier;
struct draw_context;
class scene_player;
struct scene_camera;
struct omni_light;

// What a scene object is; chooses its behaviour. The gaps are kinds the scene format never makes.
enum object_kind : int32_t {
    OBJECT_MESH = 0,
    OBJECT_DUMMY = 4,
    OBJECT_PATCH = 5,
    OBJECT_PARTICLES = 6,
    OBJECT_WIND = 7,
    OBJECT_GRAVITY = 8,
    OBJECT_BONE = 9,
};

constexpr int MAX_MODIFIERS = 10;

struct mapping_uv {
    float u = 0.0f;
    float v = 0.0f;
};

// Rigid bone link of one vertex: two matrices of the bone object.
struct rigid_link {
    const matrix3D* world = nullptr;
    const matrix3D* rotation = nullptr;
};

// One pair of a vertex's weighted bone list; the list ends with a pair of weight SKIN_END_WEIGHT.
struct bone_weight {
    int32_t bone = 0;
    float weight = 0.0f;
};
constexpr float SKIN_END_WEIGHT = -1e10f;

// Anything placed in a scene. The loader creates the object of the right kind and fills the raw
// data (vertices, faces with vertex pointers and mapping indices, mapping coordinates, smoothing
// masks, tracks, pivot, parent name); the scene player links it, prepares it once and then draws it
// every frame. Arrays are sized at load or preparation time and never grow afterwards. Its rotation
// keys are relative unless the object is a bone.
class scene_object : public scene_node {
public:
    explicit scene_object(object_kind k);
    virtual ~scene_object();
    scene_object(const scene_object&) = delete;
    scene_object& operator=(const scene_object&) = delete;

    // Once, after the scene is loaded and linked; a failure stops the scene's start.
    virtual load_failure prepare();
    // Once per frame: transform, cull, light, project and file the visible faces into the context's lists.
    virtual void draw(draw_context& context, float t, const scene_camera& camera, omni_light* lights);
    // The drawing of an object with modifiers.
    virtual void draw_deformed(draw_context& context, float t, const scene_camera& camera, omni_light* lights);
    // Evaluates the tracks and builds the matrices; the parent must be updated first.
    virtual void update_transform(float t);
    // The link pass of the scene's start: give faces their materials and count the face-list and
    // deferred-list entries the object will ever need.
    virtual load_failure link(scene_player& scene);

    bool has_skin() const { return !rigid_links.empty() || !skin_weights.empty(); }

    std::vector<vertex3D> vertices;
    std::vector<vector3D> normals;
    std::vector<corner3D> corners;
    std::vector<mapping_uv> mapping;  // freed by preparation
    std::vector<face3D> faces;        // every face after loading; the plain class after preparation
    std::vector<face3D> lit_env_faces;
    std::vector<face3D> lit_faces;
    std::vector<face3D> env_faces;
    std::vector<uint32_t> smoothing_groups;  // one mask per face; freed by preparation

    modifier* modifiers[MAX_MODIFIERS] = {};  // owned
    int32_t modifier_count = 0;

    std::vector<rigid_link> rigid_links;               // Physique: one per vertex, or none
    std::vector<std::vector<bone_weight>> skin_weights;  // Skin: one list per vertex, or none
    std::vector<std::string> skin_bone_names;
    std::vector<scene_object*> skin_bones;   // resolved from the names at the scene's start
    scene_object* skin_owner = nullptr;      // a bone: the mesh whose skin uses it
    skin_pose skin;                          // readied by bind_skin when the mesh has weighted links

    vector3D pivot{};

    texture* flare_texture = nullptr;  // dummies only
    float flare_width = 0.0f;
    float flare_height = 0.0f;
    material flare_material{};
    float flare_scale_x = FLARE_DEFAULT_SCALE;
    float flare_scale_y = FLARE_DEFAULT_SCALE;

    std::string parent_name;  // empty when none
    scene_object* parent = nullptr;
    int32_t child_count = 0;

    material* default_material = nullptr;

    std::string name;

    float bounding_radius = -1.0f;  // object space; -1 without vertices
    vector3D bounding_centre{};
    vector3D box_min{};
    vector3D box_max{};

    object_kind kind;
    int32_t light_count = 0;

protected:
    void prepare_tracks();
    // The mesh preparation steps after the tracks: bounds, modifiers, faces, mapping, normals, classes.
    load_failure prepare_geometry();
};
