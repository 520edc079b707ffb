/*
 * Lifts points along y by a decaying sine of their distance from the centre in the x-z plane.
 * begin_frame evaluates the tracks and keeps decay and wave length usable. deform blends the two
 * amplitudes by direction before applying the wave.
 */
#include <cmath>

#include "engine3d/modifier_kinds.h"

void Ripple::prepare() {
    prepare_centre();
    amplitude1_track.prepare();
    amplitude2_track.prepare();
    wave_length_track.prepare();
    phase_track.prepare();
    decay_track.prepare();
}

void Ripple::begin_frame(float t) {
    evaluate_centre(t);
    amplitude1_track.evaluate(t, amplitude1);
    amplitude2_track.evaluate(t, amplitude2);
    wave_length_track.evaluate(t, wave_length);
    phase_track.evaluate(t, phase);
    decay_track.evaluate(t, decay);
    // A negative or non-number decay becomes 0, so the exponential never grows with distance.
    if (!(decay >= 0.0f)) decay = 0.0f;
    // A zero wave length is replaced so that r / wave_length stays finite.
    if (wave_length == 0.0f) wave_length = 1e-7f;
}

void Ripple::deform(const vector3D& p, vector3D& out) {
    const vector3D v{p.x - centre.x, p.y - centre.y, p.z - centre.z};
    const float length = vector_length(v);
    float amplitude = amplitude1;
    // With equal amplitudes, or at the centre itself, amplitude1 is used without the blend.
    if (amplitude1 != amplitude2 && length != 0.0f) {
        // The two amplitudes blend smoothly around the centre: the first along +x, the second along -x.
        // Tiny vectors lose the exactness that keeps the cosine within [-1, 1].
        float c = std::acos(std::fmin(std::fmax(v.x / length, -1.0f), 1.0f)) * 0.31830987f;
        // acos/π is 0 along +x and 1 along -x. After this fold, c is 0 along both, and for a point
        // along z it is 0.5 → 1, so that point gets amplitude2.
        c = c > 0.5f ? 2.0f * (1.0f - c) : 2.0f * c;
        c = c * c * (3.0f - 2.0f * c);
        amplitude = amplitude1 * (1.0f - c) + amplitude2 * c;
    }
    // The wave uses the distance in the x-z plane only, and it moves points along y alone.
    const float r = std::sqrt(v.x * v.x + v.z * v.z);
    // Phase is counted in whole cycles. At r = λ/4 with phase 0, sin gives 1, so the offset is the
    // amplitude times exp(-decay·r).
    const float wave = amplitude * std::exp(-decay * r) * std::sin(6.2831855f * (r / wave_length + phase));
    out = {p.x, p.y + wave, p.z};
}
