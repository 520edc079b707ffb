#include <gtest/gtest.h>

#include <vector>

#include "engine3d/draw_context.h"
#include "engine3d/near_clip.h"

namespace {

std::vector<corner3D> drawn;  // three corners per triangle handed to the routine

void record(const raster_state&, const corner3D* a, const corner3D* b, const corner3D* c) {
    drawn.push_back(*a);
    drawn.push_back(*b);
    drawn.push_back(*c);
}

// A triangle whose vertices lie at the given view depths; view x is 4 for every vertex in front of
// the plane and 0 behind it, so with near 1 every crossing lands at view x 2 (screen x cx + 2).
struct clip_fixture : ::testing::Test {
    vertex3D v[3];
    corner3D c[3];
    face3D face;
    material m;
    draw_context context;

    void build(const float (&z)[3]) {
        context.view.cx = 160.0f;
        context.view.cy = 120.0f;
        context.view.near_distance = 1.0f;
        context.view.inv_near_distance = 1.0f;
        drawn.clear();
        for (int k = 0; k < 3; ++k) {
            const bool behind = z[k] <= 1.0f;
            v[k].view = {behind ? 0.0f : 4.0f, 0.0f, z[k]};
            v[k].stamp = 4 | (behind ? VERTEX_CLIPPED : 0);
            c[k].x = 100.0f + k;  // marks which corner was passed through
            c[k].red = behind ? 0.0f : 100.0f;
            c[k].u = behind ? 10.0f : 30.0f;
            face.vertices[k] = &v[k];
            face.corners[k] = &c[k];
        }
        face.mat = &m;
    }
};

TEST_F(clip_fixture, OneVertexBehindGivesTwoTriangles) {
    build({-1.0f, 3.0f, 3.0f});  // vertex 0 behind
    draw_clipped(context, face, m, record);
    ASSERT_EQ(drawn.size(), 6u);
    // Polygon: crossing(1,0), C1, C2, crossing(2,0); triangles (P0,P1,P2) and (P2,P3,P0).
    EXPECT_FLOAT_EQ(drawn[0].x, 162.0f);
    EXPECT_FLOAT_EQ(drawn[1].x, 101.0f);
    EXPECT_FLOAT_EQ(drawn[2].x, 102.0f);
    EXPECT_FLOAT_EQ(drawn[3].x, 102.0f);
    EXPECT_FLOAT_EQ(drawn[4].x, 162.0f);
    EXPECT_FLOAT_EQ(drawn[5].x, 162.0f);
    for (int i : {0, 4, 5}) {
        EXPECT_FLOAT_EQ(drawn[i].z, 1.0f);
        EXPECT_FLOAT_EQ(drawn[i].depth, 1.0f);
        EXPECT_FLOAT_EQ(drawn[i].y, 120.0f);
    }
}

TEST_F(clip_fixture, TwoVerticesBehindGiveOneTriangle) {
    build({3.0f, -1.0f, 0.5f});  // only vertex 0 in front; vertex 2 is behind at z 0.5
    draw_clipped(context, face, m, record);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_FLOAT_EQ(drawn[0].x, 100.0f);
    // Edge 0->1: z from 3 to -1 meets 1 halfway: view x 2.
    EXPECT_FLOAT_EQ(drawn[1].x, 162.0f);
    // Edge 2->0: z from 0.5 to 3 meets 1 a fifth of the way: view x 0.8.
    EXPECT_NEAR(drawn[2].x, 160.8f, 1e-4f);
}

TEST_F(clip_fixture, AllBehindDrawsNothing) {
    build({0.5f, -1.0f, 1.0f});
    draw_clipped(context, face, m, record);
    EXPECT_TRUE(drawn.empty());
}

struct attribute_case {
    int32_t flags;
    bool colour_follows;
    bool texture_follows;
};

class ClipAttributes : public clip_fixture, public ::testing::WithParamInterface<attribute_case> {};

TEST_P(ClipAttributes, InterpolatesWhatTheMaterialUses) {
    build({-1.0f, 3.0f, 3.0f});
    m.flags = GetParam().flags;
    draw_clipped(context, face, m, record);
    ASSERT_EQ(drawn.size(), 6u);
    // The crossing is halfway between the behind corner (red 0, u 10) and a front one (red 100, u 30).
    if (GetParam().colour_follows) {
        EXPECT_FLOAT_EQ(drawn[0].red, 50.0f);
    }
    if (GetParam().texture_follows) {
        EXPECT_FLOAT_EQ(drawn[0].u, 20.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, ClipAttributes,
                         ::testing::Values(attribute_case{MATERIAL_LIT, true, false},
                                           attribute_case{MATERIAL_TEXTURED, false, true},
                                           attribute_case{MATERIAL_LIT | MATERIAL_TEXTURED, true, true}));

}  // namespace
