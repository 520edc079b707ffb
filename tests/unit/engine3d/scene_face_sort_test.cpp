/*
 * Parameterised tests for the depth sorts of face pointers. SetUp builds one face per depth in the
 * case and a parallel array of pointers to them. Each test sorts that pointer array, then checks
 * the depth order and that every face still appears exactly once. The cases cover an empty array,
 * a single face, pre-sorted, reversed, all-equal, negative and duplicate depths, and two larger
 * generated arrays.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine3d/face3d.h"
#include "engine3d/face_sort.h"

namespace {

struct sort_case {
    std::vector<float> depths;
};

class FaceSort : public ::testing::TestWithParam<sort_case> {
protected:
    void SetUp() override {
        const auto& d = GetParam().depths;
        // The faces are sized before any address is taken, so the stored pointers stay valid;
        // growing faces while pushing pointers could reallocate it.
        faces.resize(d.size());
        for (size_t i = 0; i < d.size(); ++i) {
            faces[i].depth = d[i];
            pointers.push_back(&faces[i]);
        }
    }
    std::vector<float> sorted_depths() const {
        std::vector<float> out;
        for (const face3D* f : pointers) out.push_back(f->depth);
        return out;
    }
    // The faces are contiguous, so their addresses ascend in index order. Sorting the pointers by
    // address and matching them against that order proves the sort only permuted them.
    bool is_permutation_of_faces() const {
        std::vector<const face3D*> a(pointers.begin(), pointers.end());
        std::vector<const face3D*> b;
        for (const face3D& f : faces) b.push_back(&f);
        std::sort(a.begin(), a.end());
        return a == b;
    }
    std::vector<face3D> faces;
    std::vector<face3D*> pointers;
};

TEST_P(FaceSort, NearestFirstIsAscending) {
    sort_nearest_first(pointers.data(), static_cast<int32_t>(pointers.size()));
    auto d = sorted_depths();
    EXPECT_TRUE(std::is_sorted(d.begin(), d.end()));
    EXPECT_TRUE(is_permutation_of_faces());
}

TEST_P(FaceSort, FarthestFirstIsDescending) {
    sort_farthest_first(pointers.data(), static_cast<int32_t>(pointers.size()));
    auto d = sorted_depths();
    EXPECT_TRUE(std::is_sorted(d.begin(), d.end(), std::greater<float>()));
    EXPECT_TRUE(is_permutation_of_faces());
}

std::vector<float> many(int n, int modulo) {
    std::vector<float> v;
    // With modulo 97, 1000 values fall on at most 97 distinct depths, so the sort must handle many
    // duplicates.
    for (int i = 0; i < n; ++i) v.push_back(static_cast<float>((i * 7919) % modulo));
    return v;
}

INSTANTIATE_TEST_SUITE_P(Cases, FaceSort,
                         ::testing::Values(sort_case{{}}, sort_case{{3.0f}}, sort_case{{2.0f, 1.0f}},
                                           sort_case{{1.0f, 2.0f, 3.0f, 4.0f}}, sort_case{{4.0f, 3.0f, 2.0f, 1.0f}},
                                           sort_case{{5.0f, 5.0f, 5.0f, 5.0f, 5.0f}},
                                           sort_case{{-1.0f, 10.0f, 0.5f, -7.0f, 10.0f, 3.0f}},
                                           sort_case{many(1000, 97)}, sort_case{many(513, 100000)}));

}  // namespace
