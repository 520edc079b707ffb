// The scene runs on a 15-second cycle: six times per 90-second pass.
#include <gtest/gtest.h>

#include "app/intro_steps.h"

namespace {

TEST(IntroSceneTime, FractionOfSixTimesTheDemoTime) {
    const std::pair<double, double> cases[] = {
        {0.0, 0.0}, {0.1, 0.6}, {0.25, 0.5}, {0.5, 0.0}, {0.99, 6.0 * 0.99 - 5.0}, {0.9999, 6.0 * 0.9999 - 5.0},
    };
    for (const auto& [t, expected] : cases) EXPECT_DOUBLE_EQ(scene_time(t), expected) << t;
    EXPECT_NEAR(scene_time(0.99), 0.94, 1e-12);
    EXPECT_NEAR(scene_time(1.0 / 6.0 + 1e-9), 6e-9, 1e-12);
}

}  // namespace
