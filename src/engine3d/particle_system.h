#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine3d/particle_random.h"
#include "engine3d/scene_object.h"

class space_warp;

// Most particles a scene may hold, over all its systems: each costs a record, four corners, two faces
// and two deferred-list entries, allocated once when the scene starts.
constexpr int32_t MAX_SCENE_PARTICLES = 100000;

constexpr float PARTICLE_DEFAULT_END_TIME = 10000.0f;
constexpr float PARTICLE_FREE = -1.0f;  // the age of an unused slot

struct particle {
    vector3D position{};  // world space
    vector3D velocity{};  // world units per frame
    float age = PARTICLE_FREE;  // frames
};

// Everything of a particle system that changes from frame to frame. The emitter's own motion comes
// from its tracks, which depend on the frame time alone, so a copy of this record taken after a frame
// puts the system back at that frame exactly.
struct particle_state {
    std::vector<particle> particles;  // one slot per possible particle, reused by index
    int32_t live = 0;                 // slots in use
    float last_time = 0.0f;           // frame time of the last step
    float carry = 0.0f;               // frame time not yet given to emission
    float fraction = 0.0f;            // particles owed by slow emitters
    particle_random random;
};

// Emits textured sprites from a rectangular emitter (width along its x axis, length along z, shooting
// along -y), moves them with their velocity and the forces of the space warps it names, and files
// each live particle as a screen-aligned quad of two additive triangles in the deferred list. Time is
// the scene's frame time; velocities are in units per frame.
class particle_system final : public scene_object {
public:
    particle_system();

    load_failure prepare() override;
    void draw(draw_context& context, float t, const scene_camera& camera, omni_light* lights) override;
    // Binds the space-warp names to the wind and gravity objects of those names (other names bind
    // nothing) and reserves the deferred-list entries of every particle.
    load_failure link(scene_player& scene) override;

    // The system as the scene starts: every slot free, nothing carried, the generator at its seed.
    void restart();

    int32_t max_particles = 0;
    float life = 0.0f;  // frames
    float start_time = 0.0f;
    float end_time = PARTICLE_DEFAULT_END_TIME;
    float emitter_width = 0.0f;
    float emitter_length = 0.0f;
    float speed = 0.0f;  // as the file and script give them; prepare derives the emission values
    float variation = 0.0f;
    std::vector<std::string> warp_names;
    std::vector<space_warp*> warps;  // bound at the scene's start

    particle_state state;

private:
    float emission_count(float t, float dt);
    void emit(particle& p);
    void file_sprite(draw_context& context, int32_t index, const vector3D& view, const scene_camera& camera);

    float emit_speed_ = 0.0f;
    float emit_variation_ = 0.0f;
};
