/*
 * Implements dense float vectors of any size. Copy, add, subtract, negate and scale run through
 * one size-checking helper, alongside length and normalization. The helper reads a[i] and b[i]
 * before writing out[i], so out may be the same object as either input.
 */
#include "engine3d/general_vector.h"

#include <cmath>
#include <cstddef>

std::unique_ptr<general_vector> general_vector_create(int32_t size) {
    if (size < 0) return nullptr;
    auto v = std::make_unique<general_vector>();
    v->size = size;
    v->elements.assign(std::size_t(size), 0.0f);
    return v;
}

namespace {
template <class Op>
int each(general_vector& out, const general_vector& a, const general_vector& b, Op op) {
    if (a.size != b.size || out.size != a.size) return -1;
    for (std::size_t i = 0; i < out.elements.size(); ++i) out.elements[i] = op(a.elements[i], b.elements[i]);
    return 0;
}
}  // namespace

int general_vector_copy(general_vector& out, const general_vector& a) {
    // Unary operations pass a twice, so only out's size is checked against it.
    return each(out, a, a, [](float x, float) { return x; });
}

int general_vector_add(general_vector& out, const general_vector& a, const general_vector& b) {
    return each(out, a, b, [](float x, float y) { return x + y; });
}

int general_vector_subtract(general_vector& out, const general_vector& a, const general_vector& b) {
    return each(out, a, b, [](float x, float y) { return x - y; });
}

int general_vector_negate(general_vector& out, const general_vector& a) {
    return each(out, a, a, [](float x, float) { return -x; });
}

int general_vector_scale(general_vector& out, const general_vector& a, float s) {
    return each(out, a, a, [s](float x, float) { return s * x; });
}

float general_vector_length(const general_vector& a) {
    float sum = 0.0f;
    for (float x : a.elements) sum += x * x;
    // Euclidean length, e.g. (3, 4) gives 5; an empty vector gives 0.
    return std::sqrt(sum);
}

void general_vector_normalize(general_vector& v) {
    const float length = general_vector_length(v);
    // A zero length returns early, avoiding a division by zero.
    if (length == 0.0f) return;
    // Scaling v into itself is allowed because each element is read before it is written.
    general_vector_scale(v, v, 1.0f / length);
}
