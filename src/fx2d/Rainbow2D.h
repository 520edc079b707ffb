#pragma once
#include "fx2d/effect.h"

#include <array>
#include <cstdint>

// Recolours the target in place: every pixel keeps its saturation and brightness (hexcone HSV) and
// takes a hue made from its brightness and the demo time, so brightness bands become rainbow bands
// cycling with t.
class Rainbow2D : public effect {
public:
    // Fails without a target; render then draws nothing.
    load_failure init() override;
    void render(double t) override;

private:
    // Work tables of one frame, by the brightest byte of a pixel (see render).
    std::array<float, 256> brightness_{};
    std::array<float, 256> fraction_{};
    std::array<uint8_t, 256> sector_{};
};

// The hexcone conversions, every component in [0, 1]. A hue outside [0, 1) is taken into the last
// sector rather than left without a colour.
void rgb_to_hsv(float r, float g, float b, float& h, float& s, float& v);
void hsv_to_rgb(float h, float s, float v, float& r, float& g, float& b);

// The hue Rainbow2D gives a pixel of brightness v at demo time t: the fraction of v (t + 1) + t.
float rainbow_hue(float v, double t);
