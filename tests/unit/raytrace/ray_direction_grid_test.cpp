// The direction grid: every point of a shape's hull in front of the grid's origin lands in a cell that
// holds the shape, and the shapes nearer than a depth include every shape with a hull point nearer;
// a shape reaching behind the origin fills only the cells its front part can reach.
#include <gtest/gtest.h>

#include <random>

#include "raytrace/ray_direction_grid.h"

namespace {

constexpr int32_t kCells = 16;

// A grid of kCells a side looking along +z from origin, slopes -1 .. 1 across the cells.
ray_direction_grid grid_at(const vector3D& origin) {
    ray_direction_grid g;
    g.configure(kCells, kCells);
    g.reset(origin, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, kCells / 2.0f, kCells / 2.0f,
            kCells / 2.0f, kCells / 2.0f);
    return g;
}

// The eight corners of a box with the given centre and half extents, turned about z by angle.
void box_corners(vector3D* corners, const vector3D& centre, const vector3D& half, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    for (int32_t k = 0; k < 8; ++k) {
        const float x = k & 1 ? half.x : -half.x, y = k & 2 ? half.y : -half.y, z = k & 4 ? half.z : -half.z;
        corners[k] = {centre.x + c * x - s * y, centre.y + s * x + c * y, centre.z + z};
    }
}

}  // namespace

TEST(ray_direction_grid, EveryHullPointInFrontLandsInACellHoldingItsShape) {
    std::mt19937 random(4242);
    std::uniform_real_distribution<float> place(-60.0f, 60.0f), size(0.5f, 80.0f), angle(-3.0f, 3.0f), unit(0.0f, 1.0f);
    int checked = 0, behind_plane = 0;
    for (int scene = 0; scene < 200; ++scene) {
        ray_direction_grid g = grid_at({0.0f, 0.0f, 0.0f});
        vector3D corners[4][8];
        for (int32_t i = 0; i < 4; ++i) {
            // Flat ones now and then: the ground reaching past the origin.
            const vector3D half{size(random), i == 3 ? 0.0f : size(random), size(random)};
            box_corners(corners[i], {place(random), place(random), place(random) * 0.5f + 20.0f}, half, angle(random));
            g.add(i, corners[i], 8, 0.01f * kCells / 2);
        }
        for (int32_t i = 0; i < 4; ++i) {
            bool reaches_behind = false;
            for (const vector3D& c : corners[i]) reaches_behind = reaches_behind || c.z <= 0.0f;
            behind_plane += reaches_behind;
            for (int k = 0; k < 200; ++k) {
                // A point of the box: a blend of its corners.
                vector3D p{0.0f, 0.0f, 0.0f};
                float total = 0.0f;
                for (const vector3D& c : corners[i]) {
                    const float weight = unit(random) * unit(random) * unit(random);
                    p = {p.x + weight * c.x, p.y + weight * c.y, p.z + weight * c.z};
                    total += weight;
                }
                p = {p.x / total, p.y / total, p.z / total};
                if (!(p.z > 1e-3f)) continue;
                const float s = p.x / p.z, t = p.y / p.z;
                if (std::fabs(s) >= 1.0f || std::fabs(t) >= 1.0f) continue;
                ++checked;
                const auto cell_of = [](float slope) { return static_cast<int32_t>(slope * (kCells / 2.0f) + kCells / 2.0f); };
                ASSERT_TRUE(g.cell(cell_of(s), cell_of(t)).contains(i)) << "scene " << scene << " shape " << i;
                ASSERT_TRUE(g.nearer_than(p.z + 1e-3f).contains(i)) << "scene " << scene << " shape " << i;
            }
        }
    }
    EXPECT_GT(checked, 20000);
    EXPECT_GT(behind_plane, 100);
}

TEST(ray_direction_grid, GroundBelowAndBehindFillsOnlyTheRowsBelowItsFarEdge) {
    ray_direction_grid g = grid_at({0.0f, 0.0f, 0.0f});
    // A floor 10 below the origin (t grows downwards here: +y), from 50 behind to 100 ahead.
    const vector3D floor[4] = {{-200.0f, 10.0f, -50.0f}, {200.0f, 10.0f, -50.0f}, {-200.0f, 10.0f, 100.0f},
                               {200.0f, 10.0f, 100.0f}};
    g.add(0, floor, 4, 0.0f);
    // Its far edge is at slope 10 / 100: row 8 + 0.8; every row above is free of it, every row below
    // holds it across the whole width.
    for (int32_t row = 0; row < kCells; ++row)
        for (int32_t column = 0; column < kCells; ++column)
            EXPECT_EQ(g.cell(column, row).contains(0), row >= 8) << column << ", " << row;
    // Its least depth is behind the origin: it is nearer than any depth.
    EXPECT_TRUE(g.nearer_than(0.0f).contains(0));
}

TEST(ray_direction_grid, ShapesNearerThanADepthGoByTheLeastDepthOfTheirHulls) {
    ray_direction_grid g = grid_at({0.0f, 0.0f, 0.0f});
    vector3D corners[8];
    const float least[] = {40.0f, 10.0f, 40.0f, 25.0f};  // two at one depth
    for (int32_t i = 0; i < 4; ++i) {
        box_corners(corners, {0.0f, 0.0f, least[i] + 5.0f}, {3.0f, 3.0f, 5.0f}, 0.0f);
        g.add(i, corners, 8, 0.0f);
    }
    struct expectation {
        float depth;
        bool shapes[4];
    };
    for (const expectation& e : {expectation{10.0f, {false, false, false, false}},
                                 expectation{10.5f, {false, true, false, false}},
                                 expectation{25.0f, {false, true, false, false}},
                                 expectation{30.0f, {false, true, false, true}},
                                 expectation{40.5f, {true, true, true, true}}}) {
        for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(g.nearer_than(e.depth).contains(i), e.shapes[i]) << e.depth << " " << i;
    }
    // A new frame starts with none.
    g.reset({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 8.0f, 8.0f, 8.0f, 8.0f);
    EXPECT_FALSE(g.nearer_than(1000.0f).contains(1));
}
