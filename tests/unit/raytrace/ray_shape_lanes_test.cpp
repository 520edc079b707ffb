// One ray against shapes side by side, four or eight at a time, against testing each shape on its own
// in list order: the same nearest shape, distance bits and face, and the same answer to "is anything in
// the way", in every instruction set.
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <random>
#include <vector>

#include "raytrace/ray_box.h"
#include "raytrace/ray_null.h"
#include "raytrace/ray_rectangle.h"
#include "raytrace/ray_shape_lanes.h"
#include "raytrace/ray_sphere.h"

namespace {

struct scene_of_shapes {
    std::vector<std::unique_ptr<ray_object>> objects;
    std::vector<int32_t> slot_of;
    ray_shape_lanes lanes;
    vector3D eye{};
};

// Shapes of every kind, turned and placed at random around the origin, with a null among them, and
// repeated shapes that meet rays at exactly the same distance as an earlier one.
scene_of_shapes random_shapes(std::mt19937& random, int count) {
    std::uniform_real_distribution<float> place(-60.0f, 60.0f), size(1.0f, 40.0f), angle(-3.0f, 3.0f);
    scene_of_shapes s;
    s.eye = {place(random), place(random), -120.0f};
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<ray_object> o;
        switch (i % 7) {
            case 0: case 3: o = std::make_unique<ray_sphere>(size(random) * 0.5f); break;
            case 1: case 4: o = std::make_unique<ray_box>(size(random), size(random), size(random)); break;
            case 6: o = std::make_unique<ray_null>(); break;
            default: o = std::make_unique<ray_rectangle>(size(random) * 2.0f, size(random) * 2.0f); break;
        }
        o->local_position = {place(random), place(random), place(random)};
        rotation_key k;
        k.rotation = {place(random), place(random), place(random), angle(random)};
        k.frame = 5;
        o->rot_track.flags = TRACK_RELATIVE;
        o->rot_track.keys = {k};
        o->rot_track.count = 1;
        s.objects.push_back(std::move(o));
    }
    // Twins of the first sphere and the first rectangle, later in the list.
    s.objects.push_back(std::make_unique<ray_sphere>(static_cast<ray_sphere&>(*s.objects[0]).radius));
    s.objects.back()->local_position = s.objects[0]->local_position;
    s.objects.push_back(std::make_unique<ray_rectangle>(static_cast<ray_rectangle&>(*s.objects[2]).extent_z,
                                                        static_cast<ray_rectangle&>(*s.objects[2]).extent_x));
    s.objects.back()->local_position = s.objects[2]->local_position;
    s.objects.back()->rot_track = s.objects[2]->rot_track;
    for (auto& o : s.objects) {
        EXPECT_EQ(o->prepare_shape(), 1);
        o->animate(0.0f, s.eye);
    }
    s.lanes.lay_out(s.objects, s.slot_of);
    s.lanes.update();
    return s;
}

struct reference_hit {
    int32_t object = -1;
    float t = 0.0f;
    int32_t part = 0;
};

// The first shape of the list with the smallest distance, among those in slots.
reference_hit one_by_one(const scene_of_shapes& s, const ray_shape_set& slots, const ray& r, bool primary) {
    reference_hit best;
    for (std::size_t i = 0; i < s.objects.size(); ++i) {
        if (s.slot_of[i] < 0 || !slots.contains(s.slot_of[i])) continue;
        ray probe = r;
        const int found = primary ? s.objects[i]->intersect_primary(probe) : s.objects[i]->intersect(probe);
        if (found && (best.object < 0 || probe.t < best.t)) best = {int32_t(i), probe.t, probe.part};
    }
    return best;
}

class ray_shape_lanes_form : public ::testing::TestWithParam<simd_form> {};

TEST_P(ray_shape_lanes_form, GiveTheHitsOfTestingEachShapeInListOrder) {
    if (!simd_form_runs(GetParam())) GTEST_SKIP() << "this processor does not run " << simd_form_name(GetParam());
    const ray_lane_tests& tests = ray_lane_tests_for(GetParam());
    std::mt19937 random(77);
    std::uniform_real_distribution<float> place(-70.0f, 70.0f), unit(-1.0f, 1.0f), reach(1.0f, 200.0f);
    int hits = 0, ties = 0, blocked = 0;
    for (int scene = 0; scene < 20; ++scene) {
        const scene_of_shapes s = random_shapes(random, 10 + 4 * scene);
        ray_shape_set all, some;
        for (std::size_t i = 0; i < s.slot_of.size(); ++i) {
            if (s.slot_of[i] < 0) continue;
            all.insert(s.slot_of[i]);
            if (random() % 3 != 0) some.insert(s.slot_of[i]);
        }
        for (int k = 0; k < 400; ++k) {
            const bool primary = k % 2 == 0;
            ray r;
            r.origin = primary ? s.eye : vector3D{place(random), place(random), place(random)};
            // Towards a shape's centre now and then, so that many rays hit.
            const vector3D& aim = s.objects[random() % s.objects.size()]->position;
            r.direction = k % 3 == 0 ? vector3D{unit(random), unit(random), unit(random)}
                                     : vector3D{aim.x - r.origin.x, aim.y - r.origin.y, aim.z - r.origin.z};
            // Now and then along an axis, so that boxes and rectangles see zero components.
            if (k % 11 == 0) r.direction = {0.0f, 0.0f, 1.0f};
            vector_normalize(r.direction);
            for (const ray_shape_set* slots : {&all, &some}) {
                const reference_hit want = one_by_one(s, *slots, r, primary);
                ray_lane_hit got;
                const bool found = tests.nearest(s.lanes, *slots, r, primary, got);
                ASSERT_EQ(found, want.object >= 0) << "scene " << scene << " ray " << k;
                if (!found) continue;
                ++hits;
                ASSERT_EQ(s.lanes.object[got.slot], want.object) << "scene " << scene << " ray " << k;
                ASSERT_EQ(std::bit_cast<uint32_t>(got.t), std::bit_cast<uint32_t>(want.t));
                ASSERT_EQ(got.part, want.part);
                ties += want.object == 0 || want.object == 2;

                // Something in the way before a distance, from a point that is not the eye.
                const float distance = k % 4 == 0 ? want.t : reach(random);
                ray_shape_set others = *slots;
                others.erase(got.slot);
                bool want_blocked = false;
                for (std::size_t i = 0; i < s.objects.size(); ++i) {
                    if (s.slot_of[i] < 0 || !others.contains(s.slot_of[i])) continue;
                    ray probe = r;
                    if (s.objects[i]->intersect(probe) && probe.t < distance) want_blocked = true;
                }
                ASSERT_EQ(tests.blocked(s.lanes, others, r, distance), want_blocked) << "scene " << scene << " ray " << k;
                blocked += want_blocked;
            }
        }
    }
    // The cases must exercise hits, the twins' ties and both answers of the blocking test.
    EXPECT_GT(hits, 3000);
    EXPECT_GT(ties, 50);
    EXPECT_GT(blocked, 500);
}

INSTANTIATE_TEST_SUITE_P(forms, ray_shape_lanes_form, ::testing::Values(simd_form::sse2, simd_form::avx2),
                         [](const ::testing::TestParamInfo<simd_form>& info) { return simd_form_name(info.param); });

TEST(ray_shape_lanes, LayKindsOutInGroupsOfEightInListOrder) {
    std::vector<std::unique_ptr<ray_object>> objects;
    objects.push_back(std::make_unique<ray_rectangle>(1.0f, 1.0f));
    objects.push_back(std::make_unique<ray_sphere>(1.0f));
    objects.push_back(std::make_unique<ray_null>());
    objects.push_back(std::make_unique<ray_box>(1.0f, 1.0f, 1.0f));
    objects.push_back(std::make_unique<ray_sphere>(2.0f));
    ray_shape_lanes lanes;
    std::vector<int32_t> slot_of;
    lanes.lay_out(objects, slot_of);
    EXPECT_EQ(slot_of, (std::vector<int32_t>{16, 0, -1, 8, 1}));
    EXPECT_EQ(lanes.box_first, 8);
    EXPECT_EQ(lanes.rectangle_first, 16);
    EXPECT_EQ(lanes.slot_end, 24);
    EXPECT_EQ(lanes.kind_of(1), ray_shape_kind::sphere);
    EXPECT_EQ(lanes.kind_of(8), ray_shape_kind::box);
    EXPECT_EQ(lanes.kind_of(16), ray_shape_kind::rectangle);
    EXPECT_EQ(lanes.object[16], 0);
    EXPECT_EQ(lanes.shape[1], objects[4].get());
}

}  // namespace
