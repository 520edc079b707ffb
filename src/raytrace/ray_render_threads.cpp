/*
 * Traces one frame per render call over a fixed pool. The caller works as thread 0 and each worker
 * works as its own index, with two barriers marking the start and end of a frame. Each thread
 * counts into its own share, and the caller sums the shares after the done barrier.
 */
#include "raytrace/ray_render_threads.h"

ray_render_threads::ray_render_threads(ray_scene& scene, int32_t threads)
    : scene_(scene),
      count_(threads < 1 ? 1 : threads),
      shares_(static_cast<std::size_t>(count_)),
      start_(count_),
      done_(count_) {
    workers_.reserve(static_cast<std::size_t>(count_ - 1));
    for (int32_t i = 1; i < count_; ++i) workers_.emplace_back([this, i] { work(i); });
}

ray_render_threads::~ray_render_threads() {
    // The flag is set before the start barrier, so each worker sees it after arriving and returns
    // instead of tracing.
    stopping_ = true;
    start_.arrive_and_wait();
    for (std::thread& w : workers_) w.join();
}

void ray_render_threads::work(int32_t index) {
    for (;;) {
        start_.arrive_and_wait();
        if (stopping_) return;
        scene_.trace_rows(index, count_, shares_[static_cast<std::size_t>(index)].counts);
        done_.arrive_and_wait();
    }
}

bool ray_render_threads::render(double t, ray_counts& counts) {
    if (!scene_.begin_frame(t)) return false;
    for (share& s : shares_) s.counts = {};
    start_.arrive_and_wait();
    scene_.trace_rows(0, count_, shares_[0].counts);
    done_.arrive_and_wait();
    for (const share& s : shares_) counts += s.counts;
    return true;
}
