#pragma once
#include "display/texture.h"
#include "fx2d/effect.h"

#include <cmath>

// A picture arriving: a grey square outline the size of the picture spins into place around its
// centre, leaving a trail of fading copies; then a grey box brightens, the picture shows, and a last
// box brightens from black to white.
class quadro2D : public effect {
public:
    // Loads the picture from file (the failure when it cannot be read), then as set_geometry.
    load_failure set_parameteres(const char* file, int x, int y, int angle, int trail, float split, int reverse);
    // Everything set_parameteres stores except the picture, which must already be in `picture`.
    void set_geometry(int x, int y, int angle, int trail, float split, int reverse);

    load_failure init() override;
    void render(double t) override;

    // The outline at parameter p (0: turned by `angle` degrees, 1: on the picture's border) added in
    // grey `level`; its corners stay in rotated_x / rotated_y.
    void draw_outline(float p, int level);
    // The grey level 0 ... 255 of the box at position p of the picture phase, or -1 where the
    // picture itself shows.
    static int fill_level(float p);

    texture picture;
    float rotated_x[4] = {};
    float rotated_y[4] = {};

private:
    float corner_x_[4] = {};
    float corner_y_[4] = {};
    int angle_ = 0;
    int trail_ = 1;
    int x_ = 0;
    int y_ = 0;
    int reverse_ = 0;
    float split_ = 0.0f;

    void draw_picture_phase(float s);
};

// The outlines of the outline phase at v = s / split, oldest first: the trail at whole multiples of
// 1 / trail, the oldest with level 0, then the outline at v with level 255.
template <class Draw>
void for_each_outline(float v, int trail, Draw&& draw) {
    const float step = 1.0f / float(trail);
    int half = trail / 2;
    if (half < 1) half = 1;
    const float steps = std::ceil(v / step);
    if (steps > float(half)) {
        const int a = 255 / half;
        for (int i = 0; i < half; ++i) draw((float(i - half) + steps) * step, (i * a) % 256);
    } else if (steps >= 0.0f) {  // a negative count (or NaN) leaves no trail
        int count = int(steps);
        if (count == 0) count = 1;
        const int a = 255 / count;
        for (int i = 0; i < count; ++i) draw(float(i) * step, (i * a) % 256);
    }
    draw(v, 255);
}
