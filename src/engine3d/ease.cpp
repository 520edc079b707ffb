#include "engine3d/ease.h"

float ease(float u, float ease_from, float ease_to) {
    const float sum = ease_from + ease_to;
    if (sum > 1.0f) {
        ease_from /= sum;
        ease_to /= sum;
    }
    if (sum == 0.0f) return u;
    const float k = 1.0f / (2.0f - ease_from - ease_to);
    if (u < ease_from) return k / ease_from * u * u;
    if (u < 1.0f - ease_to) return k * (2.0f * u - ease_from);
    // Without ease to, only u = 1 lands here: the curve ends at 1 (k/0 would make it NaN).
    if (ease_to == 0.0f) return 1.0f;
    const float rest = 1.0f - u;
    return 1.0f - k / ease_to * rest * rest;
}
