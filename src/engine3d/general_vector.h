#pragma once
#include <cstdint>
#include <memory>
#include <vector>

// A vector of any size with its own storage. Operations on two vectors return -1 and change nothing
// when the sizes differ, else 0. Outputs may be the same object as an input.
struct general_vector {
    int32_t size = 0;
    std::vector<float> elements;
};

// Zero-filled; null for a negative size. Dropping the pointer frees it.
std::unique_ptr<general_vector> general_vector_create(int32_t size);

int general_vector_copy(general_vector& out, const general_vector& a);
int general_vector_add(general_vector& out, const general_vector& a, const general_vector& b);
int general_vector_subtract(general_vector& out, const general_vector& a, const general_vector& b);
int general_vector_negate(general_vector& out, const general_vector& a);
int general_vector_scale(general_vector& out, const general_vector& a, float s);
float general_vector_length(const general_vector& a);
// Scales v to unit length; a zero vector is left as it is.
void general_vector_normalize(general_vector& v);
