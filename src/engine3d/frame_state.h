#pragma once
#include <cstdint>
#include <vector>

struct face3D;

// A list of face pointers sized once; filled and emptied every frame without allocating.
class face_queue {
public:
    void allocate(int32_t capacity);
    void reset() { used_ = 0; }
    // Faces beyond the capacity are dropped: the reservations are exact, so this never happens
    // with a correctly linked scene.
    void push(face3D* f) {
        if (used_ < static_cast<int32_t>(storage_.size())) storage_[used_++] = f;
    }
    face3D** begin() { return storage_.data(); }
    face3D** end() { return storage_.data() + used_; }
    int32_t size() const { return used_; }
    int32_t capacity() const { return static_cast<int32_t>(storage_.size()); }

private:
    std::vector<face3D*> storage_;
    int32_t used_ = 0;
};

// The view of one frame, which the object kinds and the near-plane clipper share while a scene renders.
struct frame_state {
    float cx = 0.0f;  // screen centre
    float cy = 0.0f;
    float near_distance = 2.0f;
    float inv_near_distance = 0.5f;
};
