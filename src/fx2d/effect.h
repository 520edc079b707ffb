#pragma once
#include "base/load_failure.h"
#include "display/imagebuffer.h"

// A scheduled layer: draws into a target imagebuffer it does not own, during a window of normalised
// demo time [start, end]. Configure, init once, then render(t) each frame while is_active(t). init
// returns what keeps the effect from drawing (a missing buffer, a picture of the wrong size); an effect
// whose init failed is not to be rendered.
class effect {
public:
    virtual ~effect() = default;

    void set_imagebuffer(imagebuffer* target) { target_ = target; }
    // A start that is not >= 0 (negative or NaN) becomes 0; an end above 1 becomes 1.
    void set_time(double start, double end);

    // The scheduling rule: both bounds inclusive.
    bool is_active(double t) const { return start_ <= t && t <= end_; }

    virtual load_failure init() { return {}; }
    virtual void render(double /*t*/) {}

    imagebuffer* target() const { return target_; }
    double start() const { return start_; }
    double end() const { return end_; }

protected:
    imagebuffer* target_ = nullptr;
    double start_ = 0.0;
    double end_ = 1.0;
};

// Renders e at t when its window contains t; the programme calls this for every layer.
inline void render_if_active(effect& e, double t) {
    if (e.is_active(t)) e.render(t);
}
