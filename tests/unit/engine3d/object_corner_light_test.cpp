/*
 * Checks light_corner on one corner at the origin with normal +y against a table of omni lights.
 * Each case builds its lights in object space with equal colour on every channel and expects one
 * value on all three channels. The cases cover the ambient floor with no light, saturation at 254,
 * lights behind or edge-on, the cosine falloff, and the two distance bands set by the near and far
 * radii.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine3d/corner_light.h"
#include "engine3d/math_init.h"

namespace {

// Colours are fixed point: both the lights built here and the corner's expected values are
// multiplied by this, so 105 units is 105 * 65536.
constexpr float UNIT = 65536.0f;

struct light_spec {
    vector3D position;  // object space; the corner sits at the origin with normal +y
    float colour;       // on every channel, in 0..254 units
    float near_radius;
    float far_radius;
};

struct light_case {
    const char* what;
    std::vector<light_spec> lights;
    float expected;  // every channel, in 0..254 units
};

class CornerLight : public ::testing::TestWithParam<light_case> {};

TEST_P(CornerLight, Channels) {
    // Called in each test before light_corner, whose square root comes from a table set up by
    // math_init.
    math_init();
    std::vector<omni_light> lights(GetParam().lights.size());
    for (size_t i = 0; i < lights.size(); ++i) {
        const light_spec& s = GetParam().lights[i];
        lights[i].object_position = s.position;
        lights[i].red = lights[i].green = lights[i].blue = s.colour * UNIT;
        lights[i].near_radius = s.near_radius;
        lights[i].far_radius = s.far_radius;
        // Each case lists only radii, so the reciprocals that omni_light also carries are derived
        // here.
        lights[i].inv_near_radius = 1.0f / s.near_radius;
        lights[i].inv_far_radius = 1.0f / s.far_radius;
    }
    corner3D c;
    // Normal +y at the origin matches light_spec's frame, so a light at (0, d, 0) is straight
    // ahead at distance d.
    light_corner(c, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, lights.data(), static_cast<int>(lights.size()));
    // Worked case: for "between the radii", 100 * near / d = 100 * 1 / 4 = 25, plus the ambient 5
    // of the empty case, gives 30; beyond the far radius, 128 * 1 * 2 / 16 = 16, plus 5, gives 21.
    EXPECT_FLOAT_EQ(c.red, GetParam().expected * UNIT) << GetParam().what;
    EXPECT_FLOAT_EQ(c.green, GetParam().expected * UNIT) << GetParam().what;
    EXPECT_FLOAT_EQ(c.blue, GetParam().expected * UNIT) << GetParam().what;
}

// Distances are powers of two so that the table square root is exact.
INSTANTIATE_TEST_SUITE_P(
    Cases, CornerLight,
    ::testing::Values(
        light_case{"no light: ambient", {}, 5.0f},
        light_case{"facing, inside the near radius", {{{0, 2, 0}, 100.0f, 10.0f, 50.0f}}, 105.0f},
        light_case{"full light saturates", {{{0, 2, 0}, 254.0f, 10.0f, 50.0f}}, 254.0f},
        light_case{"two lights of 200 saturate", {{{0, 2, 0}, 200.0f, 10.0f, 50.0f}, {{0, 4, 0}, 200.0f, 10.0f, 50.0f}},
                   254.0f},
        light_case{"light behind the surface", {{{0, -2, 0}, 100.0f, 10.0f, 50.0f}}, 5.0f},
        light_case{"edge-on light adds nothing", {{{2, 0, 0}, 100.0f, 10.0f, 50.0f}}, 5.0f},
        light_case{"60 degrees: half", {{{0, 2, 3.4641016f}, 100.0f, 10.0f, 50.0f}}, 55.0f},
        light_case{"between the radii: near/d", {{{0, 4, 0}, 100.0f, 1.0f, 100.0f}}, 30.0f},
        light_case{"beyond the far radius: near*far/d^2", {{{0, 4, 0}, 128.0f, 1.0f, 2.0f}}, 21.0f}));

}  // namespace
