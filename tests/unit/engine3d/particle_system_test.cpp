#include "engine3d/particle_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine3d/draw_context.h"
#include "engine3d/math_init.h"
#include "engine3d/scene_camera.h"
#include "engine3d/space_warp.h"
#include "unit/engine3d/scene_fixture.h"

namespace {

// The slots in use, counted; the system's own count must agree.
int live(const particle_system& p) {
    const int n = static_cast<int>(std::count_if(p.state.particles.begin(), p.state.particles.end(),
                                                 [](const particle& q) { return q.age >= 0.0f; }));
    EXPECT_EQ(p.state.live, n);
    return n;
}

bool same_bits(const particle_state& a, const particle_state& b) {
    if (a.particles.size() != b.particles.size() || a.random.state != b.random.state || a.live != b.live) return false;
    return std::memcmp(a.particles.data(), b.particles.data(), a.particles.size() * sizeof(particle)) == 0 &&
           a.last_time == b.last_time && a.carry == b.carry && a.fraction == b.fraction;
}

// A camera at the origin looking down +z over a 320x240 screen, projection scale 160 on both axes, and
// particle systems stepped by hand.
struct particles : ::testing::Test {
    draw_context context;
    scene_camera cam;
    texture sprite;
    std::vector<uint32_t> texels = std::vector<uint32_t>(32 * 32, 0x202020);

    void SetUp() override {
        math_init();
        matrix_identity(cam.view);
        cam.near_distance = 0.5f;
        cam.far_distance = 1000.0f;
        cam.half_width = 160.0f;
        cam.half_height = 120.0f;
        cam.px = 160.0f;
        cam.py = 160.0f;
        sprite.width = sprite.height = 32;
        sprite.count = 32 * 32;
        sprite.pixels = texels.data();
        context.deferred_list.allocate(1000);
    }

    // A system emitting max particles every life frames from a point 100 units ahead.
    static void configure(particle_system& p, int32_t max, float life) {
        p.name = "sparks";
        p.max_particles = max;
        p.life = life;
        p.position = p.local_position = {0.0f, 0.0f, 100.0f};
    }

    void step(particle_system& p, float t) {
        context.deferred_list.reset();
        p.draw(context, t, cam, nullptr);
    }
};

TEST_F(particles, EmissionFollowsTheFrameTime) {
    struct emission_case {
        const char* what;
        int32_t max;
        float life, dt;
        std::vector<int> live_after_each_step;
    } cases[] = {
        // At most max / life = 2 particles per whole frame of time.
        {"one frame a step", 100, 50.0f, 1.0f, {2, 4, 6, 8}},
        // The carry reaches a whole frame every second step, which then emits min(1 x 100/50, 2) = 2.
        {"half a frame a step", 100, 50.0f, 0.5f, {0, 2, 2, 4, 4}},
        // A long step still emits one frame's worth.
        {"five frames a step", 100, 50.0f, 5.0f, {2, 4, 6}},
        // 0.25 a frame: the fractions gather until they round to one particle.
        {"slow emitter", 10, 40.0f, 1.0f, {0, 0, 1, 1, 1, 2}},
        {"no particles", 0, 40.0f, 1.0f, {0, 0, 0}},
        {"no life", 10, 0.0f, 1.0f, {0, 0, 0}},
        {"negative life", 10, -5.0f, 1.0f, {0, 0, 0}},
    };
    for (const emission_case& c : cases) {
        SCOPED_TRACE(c.what);
        particle_system p;
        configure(p, c.max, c.life);
        ASSERT_EQ(p.prepare().message, "");
        std::vector<int> counts;
        for (std::size_t i = 1; i <= c.live_after_each_step.size(); ++i) {
            step(p, c.dt * static_cast<float>(i));
            counts.push_back(live(p));
        }
        EXPECT_EQ(counts, c.live_after_each_step);
    }
}

TEST_F(particles, NothingBeforeTheStartNorAfterTheEndAndTheLiveOnesAgeOut) {
    particle_system p;
    configure(p, 4, 2.0f);  // 2 a frame, each living 2 frames
    p.start_time = 10.0f;
    p.end_time = 12.0f;
    p.flare_texture = &sprite;
    ASSERT_EQ(p.prepare().message, "");
    std::vector<int> counts, filed;
    for (int t = 8; t <= 15; ++t) {
        step(p, static_cast<float>(t));
        counts.push_back(live(p));
        filed.push_back(context.deferred_list.size());
    }
    // Frames 8 to 15: waiting, the start (no time has passed yet), two frames of emission, then ageing.
    EXPECT_EQ(counts, (std::vector<int>{0, 0, 0, 2, 4, 2, 0, 0}));
    EXPECT_EQ(filed, (std::vector<int>{0, 0, 0, 0, 4, 4, 0, 0}));
}

TEST_F(particles, FreedSlotIsReusedInTheSameStep) {
    particle_system p;
    configure(p, 2, 2.0f);  // one particle a frame, each living two frames
    ASSERT_EQ(p.prepare().message, "");
    step(p, 1.0f);  // slot 0
    step(p, 2.0f);  // slot 1
    ASSERT_EQ(live(p), 2);
    p.local_position = {7.0f, 8.0f, 9.0f};
    step(p, 3.0f);  // slot 0 reaches its life, is freed and emitted again from the moved emitter
    EXPECT_EQ(p.state.particles[0].age, 0.0f);
    EXPECT_FLOAT_EQ(p.state.particles[0].position.x, 7.0f);
    EXPECT_FLOAT_EQ(p.state.particles[0].position.z, 9.0f);
    EXPECT_EQ(p.state.particles[1].age, 1.0f);
}

TEST_F(particles, EmitterRectangleAndSpeedFollowTheEmitter) {
    particle_system p;
    configure(p, 200, 100.0f);
    p.emitter_width = 10.0f;   // along the emitter's x
    p.emitter_length = 4.0f;   // along its z
    p.speed = 10.0f;           // -1.5 units a frame along its y
    // Turned half a turn about x: its y axis points down the world's -y, so the particles rise.
    p.rot_track.keys.resize(1);
    p.rot_track.keys[0].rotation = {1.0f, 0.0f, 0.0f, 3.14159265f};
    p.rot_track.keys[0].angle = 3.14159265f;
    p.rot_track.count = 1;
    ASSERT_EQ(p.prepare().message, "");
    step(p, 1.0f);
    ASSERT_EQ(live(p), 2);
    for (int t = 2; t <= 50; ++t) step(p, static_cast<float>(t));

    float low_x = 1e9f, high_x = -1e9f, low_z = 1e9f, high_z = -1e9f;
    for (const particle& q : p.state.particles) {
        if (q.age < 0.0f) continue;
        // Every particle rose 1.5 units for each frame of its age.
        EXPECT_NEAR(q.position.y, 1.5f * q.age, 1e-3f);
        EXPECT_NEAR(q.velocity.y, 1.5f, 1e-5f);
        EXPECT_NEAR(q.velocity.x, 0.0f, 1e-5f);
        low_x = std::min(low_x, q.position.x);
        high_x = std::max(high_x, q.position.x);
        low_z = std::min(low_z, q.position.z);
        high_z = std::max(high_z, q.position.z);
    }
    // Spread over the whole rectangle, and only over it (turned, its z runs the other way).
    EXPECT_GE(low_x, -5.0f);
    EXPECT_LE(high_x, 5.0f);
    EXPECT_GT(high_x - low_x, 8.0f);
    EXPECT_GE(low_z, 98.0f);
    EXPECT_LE(high_z, 102.0f);
    EXPECT_GT(high_z - low_z, 3.0f);
}

TEST_F(particles, VariationSpreadsTheVelocity) {
    particle_system p;
    configure(p, 100, 100.0f);
    p.speed = 10.0f;
    p.variation = 20.0f;  // +-3 units a frame on each axis
    ASSERT_EQ(p.prepare().message, "");
    for (int t = 1; t <= 20; ++t) step(p, static_cast<float>(t));
    float low = 1e9f, high = -1e9f;
    for (const particle& q : p.state.particles) {
        if (q.age < 0.0f) continue;
        EXPECT_LE(std::fabs(q.velocity.x), 3.0f);
        EXPECT_LE(std::fabs(q.velocity.z), 3.0f);
        EXPECT_LE(std::fabs(q.velocity.y + 1.5f), 3.0f);
        low = std::min(low, q.velocity.x);
        high = std::max(high, q.velocity.x);
    }
    EXPECT_GT(high - low, 4.0f);
}

// A particle held still in front of the camera, its sprite as the rasterizer gets it.
TEST_F(particles, SpriteShrinksWithTheSquareOfTheDistanceUpToTwiceItsTexture) {
    struct sprite_case {
        float z;
        float width;
    } cases[] = {
        {1.0f, 64.0f},                       // 160 x 32 / 2 is far above the cap of 2 x 32
        {10.0f, 160.0f * 32.0f / 101.0f},    // about 50.7 pixels
        {40.0f, 160.0f * 32.0f / 1601.0f},   // about 3.2 pixels
    };
    for (const sprite_case& c : cases) {
        SCOPED_TRACE(c.z);
        particle_system p;
        configure(p, 100, 100.0f);  // one particle a frame
        p.position = p.local_position = {0.0f, 0.0f, c.z};
        p.flare_texture = &sprite;
        ASSERT_EQ(p.prepare().message, "");
        step(p, 1.0f);
        step(p, 2.0f);
        ASSERT_EQ(context.deferred_list.size(), 2);
        const corner3D* q = p.corners.data();
        EXPECT_NEAR(q[1].x - q[0].x, c.width, 1e-3f);
        EXPECT_NEAR(q[2].y - q[0].y, c.width, 1e-3f);
        EXPECT_FLOAT_EQ(q[0].x + q[1].x, 320.0f);  // centred on the screen
        EXPECT_FLOAT_EQ(q[0].y + q[2].y, 240.0f);
        EXPECT_FLOAT_EQ(q[3].x, q[1].x);
        EXPECT_FLOAT_EQ(q[3].y, q[2].y);
        EXPECT_FLOAT_EQ(q[0].depth, 1.0f / c.z);
        EXPECT_FLOAT_EQ(q[3].u, 65536.0f * 0.99f * 32.0f);
        EXPECT_FLOAT_EQ(q[3].v, 65536.0f * 0.99f * 32.0f);
        // Face 0 over corners 0, 2, 3, face 1 over 3, 1, 0, both at the particle's depth.
        face3D* const* filed = context.deferred_list.begin();
        EXPECT_EQ(filed[0]->corners[1], &q[2]);
        EXPECT_EQ(filed[1]->corners[1], &q[1]);
        EXPECT_FLOAT_EQ(filed[0]->depth, c.z);
        EXPECT_EQ(filed[0]->vertices[0]->stamp & VERTEX_CLIPPED, 0);
    }
}

// At depth 20 a sprite is 12.8 pixels wide and one unit of x or y moves it by 8 pixels.
TEST_F(particles, OnlySpritesInViewAreFiledAndNoneWithoutATexture) {
    struct view_case {
        const char* what;
        vector3D at;
        bool textured;
        int filed;
    } cases[] = {
        {"centre", {0, 0, 20}, true, 2},
        {"no texture", {0, 0, 20}, false, 0},
        {"before the near distance", {0, 0, 0.4f}, true, 0},
        {"behind the camera", {0, 0, -5}, true, 0},
        {"beyond the far distance", {0, 0, 1200}, true, 0},
        {"partly right", {20, 0, 20}, true, 2},
        {"wholly right", {22, 0, 20}, true, 0},
        {"wholly left", {-22, 0, 20}, true, 0},
        {"partly above", {0, 14, 20}, true, 2},
        {"wholly above", {0, 16, 20}, true, 0},
        {"wholly below", {0, -16, 20}, true, 0},
    };
    for (const view_case& c : cases) {
        SCOPED_TRACE(c.what);
        particle_system p;
        configure(p, 100, 100.0f);
        p.position = p.local_position = c.at;
        if (c.textured) p.flare_texture = &sprite;
        ASSERT_EQ(p.prepare().message, "");
        step(p, 1.0f);
        step(p, 2.0f);
        EXPECT_EQ(context.deferred_list.size(), c.filed);
        EXPECT_EQ(live(p), 2);  // drawn or not, the particles live on
    }
}

// A loop of the scene brings the frame time back to its start: that step moves and emits nothing, and
// the system goes on from there.
TEST_F(particles, FrameTimeFallingBackIsAPause) {
    particle_system p;
    configure(p, 100, 50.0f);
    p.speed = 10.0f;
    ASSERT_EQ(p.prepare().message, "");
    for (int t = 1; t <= 10; ++t) step(p, static_cast<float>(t));
    const particle_state before = p.state;
    step(p, 0.5f);
    EXPECT_EQ(live(p), 20);
    EXPECT_EQ(std::memcmp(p.state.particles.data(), before.particles.data(), before.particles.size() * sizeof(particle)), 0);
    step(p, 1.5f);
    EXPECT_EQ(live(p), 20 + 2);
}

}  // namespace

namespace {

// The same frames give the same particles; a copy of the state taken after a frame and put back later
// replays the following frames bit for bit, as a seeking previewer needs.
TEST_F(particles, StateIsReproducibleFromTheStartAndFromACopy) {
    auto run = [&](particle_system& p, int from, int to) {
        for (int t = from; t <= to; ++t) step(p, 0.5f * static_cast<float>(t));
    };
    wind_object gust;
    gust.strength = 1.0f;
    gust.turbulence = 2.0f;
    gust.frequency = 1.0f;
    gust.scale = 0.01f;
    gust.update_transform(0.0f);
    particle_system a, b;
    for (particle_system* p : {&a, &b}) {
        configure(*p, 60, 30.0f);
        p->speed = 5.0f;
        p->variation = 8.0f;
        p->emitter_width = p->emitter_length = 6.0f;
        p->warps = {&gust};
        ASSERT_EQ(p->prepare().message, "");
    }
    run(a, 1, 40);
    const particle_state at_40 = a.state;
    run(a, 41, 80);
    run(b, 1, 80);
    EXPECT_TRUE(same_bits(a.state, b.state));

    const particle_state at_80 = a.state;
    a.state = at_40;
    run(a, 41, 80);
    EXPECT_TRUE(same_bits(a.state, at_80));

    a.restart();
    run(a, 1, 80);
    EXPECT_TRUE(same_bits(a.state, at_80));

    // Another system draws its own pattern.
    particle_system c;
    configure(c, 60, 30.0f);
    c.name = "confetti";
    c.speed = 5.0f;
    c.variation = 8.0f;
    c.warps = {&gust};
    ASSERT_EQ(c.prepare().message, "");
    run(c, 1, 80);
    EXPECT_FALSE(same_bits(c.state, at_80));
}

TEST_F(particles, ForcesOfTheBoundWarpsAccelerateTheParticles) {
    wind_object wind;
    wind.strength = 10.0f;  // planar along its y axis: 0.09 units a frame per frame
    gravity_object pull;
    pull.strength = -5.0f;  // planar, the other way: -0.045
    wind.update_transform(0.0f);
    pull.update_transform(0.0f);
    EXPECT_NEAR(wind.force.y, 0.09f, 1e-6f);

    particle_system p;
    configure(p, 100, 100.0f);  // one particle a frame
    p.warps = {&wind};
    ASSERT_EQ(p.prepare().message, "");
    step(p, 1.0f);  // emitted, still
    step(p, 2.0f);  // one frame of wind
    const particle& first = p.state.particles[0];
    EXPECT_NEAR(first.velocity.y, 0.09f, 1e-6f);
    EXPECT_NEAR(first.position.y, 0.09f, 1e-6f);
    p.warps.push_back(&pull);
    step(p, 2.5f);  // half a frame of both
    EXPECT_NEAR(first.velocity.y, 0.09f + 0.5f * (0.09f - 0.045f), 1e-6f);
    EXPECT_NEAR(first.position.y, 0.09f + 0.5f * first.velocity.y, 1e-6f);
    EXPECT_FLOAT_EQ(first.velocity.x, 0.0f);
}

}  // namespace
