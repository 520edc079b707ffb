/*
 * Displaces points by gradient noise. prepare inverts the loaded scale and roughness and builds
 * the noise tables. begin_frame sets the scale, strength and the time coordinate for the frame.
 * deform then samples the noise per point.
 */
#include "engine3d/gradient_noise.h"
#include "engine3d/modifier_kinds.h"

void Noise::prepare() {
    // Both values are inverted in place, so a second prepare would undo them.
    scale = 1.0f / scale;
    roughness = 1.0f - roughness;
    build_noise_tables();
    prepare_centre();
    scale_track.prepare();
    frequency_track.prepare();
    phase_track.prepare();
    strength_track.prepare();
}

void Noise::begin_frame(float t) {
    evaluate_centre(t);
    if (scale_track.count > 0) {
        float value = 0.0f;
        scale_track.evaluate(t, value);
        // Scale keys hold sizes and are inverted here; a negative key gives a scale of 0.00001.
        scale = value >= 0.0f ? 1.0f / value : 0.00001f;
    }
    strength_track.evaluate(t, strength);
    frequency_track.evaluate(t, frequency);
    if (!(frequency >= 0.0f)) frequency = 0.0f;
    // p starts at t, so without phase keys the phase is the frame time itself.
    float p = t;
    phase_track.evaluate(t, p);
    time_ = animate ? p * frequency * 0.037499998f : 0.5f;
}

void Noise::deform(const vector3D& p, vector3D& out) {
    // A nonzero fractal leaves every point unchanged.
    if (fractal) {
        out = p;
        return;
    }
    const float x = scale * (p.x - centre.x) + 0.5f;
    const float y = scale * (p.y - centre.y) + 0.5f;
    const float z = scale * (p.z - centre.z) + 0.5f;
    const vector3D q = p;
    // Each axis's offset samples noise at the other two scaled coordinates, with the frame's time
    // as the middle one.
    out = {q.x + noise3(z, time_, y) * strength.x, q.y + noise3(x, time_, z) * strength.y,
           q.z + noise3(x, time_, y) * strength.z};
}
