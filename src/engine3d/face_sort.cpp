/*
 * Sorts face pointers by depth with a single quicksort template. The direction comes from a
 * comparator type with a static before test, ascending for nearest-first and descending for
 * farthest-first.
 */
#include "engine3d/face_sort.h"

#include <utility>

#include "engine3d/face3d.h"

namespace {

struct ascending {
    static bool before(float a, float b) { return a < b; }
};
struct descending {
    static bool before(float a, float b) { return a > b; }
};

// Hoare partition; recurses into the left part and loops on the right one.
template <class Order>
void quicksort(face3D** a, int32_t lo, int32_t hi) {
    while (lo < hi) {
        // The pivot's value is copied, so the swaps below cannot change it.
        const float pivot = a[lo + (hi - lo) / 2]->depth;
        int32_t i = lo;
        int32_t j = hi;
        do {
            while (Order::before(a[i]->depth, pivot)) ++i;
            while (Order::before(pivot, a[j]->depth)) --j;
            // After the scans, i stops on an element not before the pivot and j on one the pivot
            // is not before; swapping them and stepping both keeps the two sides ordered.
            if (i <= j) {
                std::swap(a[i], a[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (lo < j) quicksort<Order>(a, lo, j);
        lo = i;
    }
}

}  // namespace

// A count of 0 or 1 gives hi <= lo, so nothing is sorted.
void sort_nearest_first(face3D** faces, int32_t count) { quicksort<ascending>(faces, 0, count - 1); }

void sort_farthest_first(face3D** faces, int32_t count) { quicksort<descending>(faces, 0, count - 1); }
