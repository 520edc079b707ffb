#pragma once
#include <barrier>
#include <cstdint>
#include <thread>
#include <vector>

#include "raytrace/ray_scene.h"

// Traces the frames of a ray scene with its rows dealt out over a fixed number of threads, the caller's
// among them: row y goes to thread y mod n. The threads start once and wait between frames, so a frame
// allocates nothing; the pixels are those of one thread.
class ray_render_threads {
public:
    ray_render_threads(ray_scene& scene, int32_t threads);
    ~ray_render_threads();
    ray_render_threads(const ray_render_threads&) = delete;
    ray_render_threads& operator=(const ray_render_threads&) = delete;

    // Traces the frame at window time t into the scene's target and adds the rays cast to counts.
    // False when the scene has nothing to look through.
    bool render(double t, ray_counts& counts);

private:
    struct alignas(64) share {
        ray_counts counts;
    };

    void work(int32_t index);

    ray_scene& scene_;
    int32_t count_;
    std::vector<share> shares_;
    std::barrier<> start_;
    std::barrier<> done_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};
