// Particle systems and space warps inside a scene: binding by name at the scene's start, the
// deferred-list reservation, and the sprites reaching the rasterizer.
#include <gtest/gtest.h>

#include <vector>

#include "support/failure_text.h"
#include "engine3d/frame_state.h"
#include "engine3d/particle_system.h"
#include "engine3d/space_warp.h"
#include "unit/engine3d/scene_fixture.h"

namespace {

using namespace scene_test;

struct scene_particles : ::testing::Test, scene_fixture {
    texture sprite;
    std::vector<uint32_t> texels = std::vector<uint32_t>(16 * 16, 0x404040);

    scene_particles() {
        sprite.width = sprite.height = 16;
        sprite.count = 16 * 16;
        sprite.pixels = texels.data();
        add_camera("only");
    }

    particle_system& add_system(const char* name, int32_t max) {
        particle_system& p = add_object<particle_system>(name);
        p.max_particles = max;
        p.life = 50.0f;
        p.flare_texture = &sprite;
        p.flare_scale_x = p.flare_scale_y = 1000.0f;
        return p;
    }
};

TEST_F(scene_particles, WarpsAreBoundByNameToWindAndGravityObjectsOnly) {
    add_builtins();
    add_object<mesh_object>("mesh");
    particle_system& p = add_system("sparks", 10);
    gravity_object& fall = add_object<gravity_object>("pull");
    wind_object& gust = add_object<wind_object>("gust");
    // Names of nothing, of a mesh and of the system itself bind nothing; a warp may follow the system.
    p.warp_names = {"nothing", "gust", "mesh", "sparks", "", "pull", "gust"};
    init_recording();
    EXPECT_EQ(p.warps, (std::vector<space_warp*>{&gust, &fall, &gust}));
    EXPECT_EQ(scene.deferred_reserve, 2 * 10);
    EXPECT_EQ(context.deferred_list.capacity(), 2 * 10 + 2);
}

TEST_F(scene_particles, SpritesAreDrawnAfterTheOpaqueFacesFarthestFirst) {
    add_builtins();
    particle_system& near_one = add_system("near", 100);
    near_one.position = {0, 0, 10};
    particle_system& far_one = add_system("far", 100);
    far_one.position = {0, 0, 30};
    init_recording();
    // Frame times 0, 1, 2: emission at 1, the first sprites at 2.
    for (double t : {0.0, 0.01, 0.02}) {
        drawn().clear();
        scene.render(context, t);
    }
    ASSERT_EQ(drawn().size(), 2u * 2u * 2u);  // two particles of each system, two triangles each
    for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(drawn()[i].a.depth, 1.0f / 40.0f) << i;  // the far ones
    for (std::size_t i = 4; i < 8; ++i) EXPECT_FLOAT_EQ(drawn()[i].a.depth, 1.0f / 20.0f) << i;
}

TEST_F(scene_particles, MaximumsTheSceneCannotHoldEndTheStartWithAMessage) {
    add_builtins();
    add_system("first", 60000);
    add_system("second", 40000);
    add_system("third", 1);
    EXPECT_TRUE(fails_with(scene.init(context), "particle system \"third\" asks for 1 particles; a scene holds 0 to 100000 in all"));
}

TEST_F(scene_particles, NegativeMaximumEndsTheStartWithAMessage) {
    add_builtins();
    add_system("odd", -3);
    EXPECT_TRUE(fails_with(scene.init(context), "particle system \"odd\" asks for -3 particles"));
}

TEST_F(scene_particles, SystemWithoutParticlesDrawsNothing) {
    add_builtins();
    add_system("empty", 0);
    init_recording();
    for (double t : {0.0, 0.1, 0.2}) scene.render(context, t);
    EXPECT_TRUE(drawn().empty());
}

}  // namespace
