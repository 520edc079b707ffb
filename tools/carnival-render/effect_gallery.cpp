/*
 * Builds the gallery's table of named effects. Each entry holds a start function that creates one
 * running instance for a frame size. staged makes a stage, runs the entry's setup and the effect's
 * init once, and returns a closure that draws the picture for a time t from a source frame on each
 * call. in_place, generator and path_drawing cover effects that change a copy of the source,
 * effects that draw from nothing, and line drawings of spline paths. The remaining start functions
 * set up their extra frames themselves. In the drawing code, t * loop_seconds is a time in
 * seconds.
 */
#include "effect_gallery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <variant>

#include "app/intro_schedule.h"
#include "base/fatal_error.h"
#include "display/pixels.h"
#include "fx2d/Mosaic2D.h"
#include "fx2d/Rainbow2D.h"
#include "fx2d/Rubbing2D.h"
#include "fx2d/Sniper2D.h"
#include "fx2d/blur2D.h"
#include "fx2d/clouds2D.h"
#include "fx2d/line_draw.h"
#include "fx2d/noise2D.h"
#include "fx2d/noisetable2D.h"
#include "fx2d/path_draw.h"
#include "fx2d/plasma2D.h"
#include "fx2d/spline_path.h"
#include "fx2d/tomato2D.h"
#include "fx2d/value_noise.h"
#include "fx2d/zblur.h"

namespace {

void copy_frame(imagebuffer& to, const imagebuffer& from) { copy_pixels(to.pixels, from.pixels, to.count); }

// An effect on its own frame, with what some entries need besides: a second frame (zblur's previous
// picture, Rubbing2D's imageout) and a path.
template <class Effect, class Path = std::monostate>
struct stage {
    // The picture the effect works on, and usually the one returned.
    imagebuffer frame;
    // Created only by the entries that need it, before init.
    std::unique_ptr<imagebuffer> second;
    Effect fx;
    Path path;
    // Used only by zblur, to tell the first frame from the rest.
    bool started = false;
    // The effect is pointed at frame here, before configure or init runs.
    stage(int32_t w, int32_t h) : frame(w, h) { fx.set_imagebuffer(&frame); }
};

// A running instance: configure(stage) before the effect's init, then draw(stage, source, t) for each
// frame, returning the frame's picture.
template <class Effect, class Path = std::monostate, class Configure, class Draw>
gallery_frame staged(int32_t w, int32_t h, Configure configure, Draw draw) {
    // A shared stage lets copies of the returned closure drive the same state, such as started and
    // second, from call to call.
    auto s = std::make_shared<stage<Effect, Path>>(w, h);
    configure(*s);
    // Runs after configure, so extra frames and points are already in place.
    stop_on(s->fx.init());
    // The returned reference points into the stage; the next call draws over it.
    return [s, draw](const imagebuffer& source, double t) -> const imagebuffer& { return draw(*s, source, t); };
}

// A do-nothing setup that fits any stage or effect.
constexpr auto nothing_more = [](auto&) {};

// An effect that works in place on a copy of the source; adjust(effect, t) runs before each frame.
template <class Effect, class Adjust>
gallery_frame in_place(int32_t w, int32_t h, Adjust adjust) {
    return staged<Effect>(w, h, nothing_more, [adjust](stage<Effect>& s, const imagebuffer& source, double t) -> const imagebuffer& {
        // The source is copied every frame, so the effect never changes the caller's picture and
        // never builds on its own last result.
        copy_frame(s.frame, source);
        adjust(s.fx, t);
        render_if_active(s.fx, t);
        return s.frame;
    });
}

template <class Effect>
gallery_frame plain_in_place(int32_t w, int32_t h) {
    return in_place<Effect>(w, h, [](Effect&, double) {});
}

// An effect that draws from nothing into its frame, which it keeps from frame to frame.
template <class Effect, class Configure>
gallery_frame generator(int32_t w, int32_t h, Configure configure) {
    // The source is ignored, and frame is never cleared between calls, so each render starts from
    // the effect's previous picture.
    return staged<Effect>(w, h, [configure](stage<Effect>& s) { configure(s.fx); },
                          [](stage<Effect>& s, const imagebuffer&, double t) -> const imagebuffer& {
                              render_if_active(s.fx, t);
                              return s.frame;
                          });
}

// The streaks' centre circles the middle of the frame once every 12.5 s.
gallery_frame start_blur2D(int32_t w, int32_t h) {
    return in_place<blur2D>(w, h, [w, h](blur2D& fx, double t) {
        // The angle grows by 0.5 radians a second. The centre moves on a circle a quarter of the
        // width and height across: at the start of a 320x240 frame it is at (240, 120).
        const double a = t * loop_seconds * 0.5;
        fx.set_center(float(w * (0.5 + 0.25 * std::cos(a))), float(h * (0.5 + 0.25 * std::sin(a))), 0.12f);
    });
}

// Each frame mixes the source with the previous result, magnified: a zoom trail.
gallery_frame start_zblur(int32_t w, int32_t h) {
    return staged<zblur>(
        w, h,
        [w, h](stage<zblur>& s) {
            s.second = std::make_unique<imagebuffer>(w, h);
            // second holds the previous result, handed to zblur as its input before init.
            s.fx.set_imagein(s.second.get());
        },
        [](stage<zblur>& s, const imagebuffer& source, double t) -> const imagebuffer& {
            copy_frame(s.frame, source);
            // On the first frame the previous picture is the source itself, so the trail does not
            // start from an empty frame.
            if (!s.started) copy_frame(*s.second, source);
            s.started = true;
            render_if_active(s.fx, t);
            // Saved after rendering, so it becomes the previous picture for the next call.
            copy_frame(*s.second, s.frame);
            return s.frame;
        });
}

gallery_frame start_Rubbing2D(int32_t w, int32_t h) {
    return staged<Rubbing2D>(
        w, h,
        [w, h](stage<Rubbing2D>& s) {
            s.second = std::make_unique<imagebuffer>(w, h);
            // frame holds the copied input and second receives the output, which is why second is
            // what gets returned.
            stop_on(s.fx.set_imageout(s.second.get()));
        },
        [](stage<Rubbing2D>& s, const imagebuffer& source, double t) -> const imagebuffer& {
            copy_frame(s.frame, source);
            render_if_active(s.fx, t);
            return *s.second;
        });
}

// tomato2D's five-point blur, which its own render does not use; the border keeps the source.
gallery_frame start_blur_image(int32_t w, int32_t h) {
    // The plain effect only provides frame. blur_image reads the source directly and writes into
    // frame, which already holds a copy of the source.
    return staged<effect>(w, h, nothing_more, [](stage<effect>& s, const imagebuffer& source, double) -> const imagebuffer& {
        copy_frame(s.frame, source);
        stop_on(tomato2D::blur_image(source, s.frame));
        return s.frame;
    });
}

gallery_frame start_noise2D(int32_t w, int32_t h) { return generator<noise2D>(w, h, nothing_more); }
gallery_frame start_clouds2D(int32_t w, int32_t h) { return generator<clouds2D>(w, h, nothing_more); }

// With a trail on every channel, red the longest: moving bands leave coloured fringes.
gallery_frame start_plasma2D(int32_t w, int32_t h) {
    return generator<plasma2D>(w, h, [](plasma2D& fx) { fx.set_feedback(1, 2, 3); });
}

// Clamps the half-open rectangle [x0, x1) x [y0, y1) to the picture. The x0 < x1 test stops a
// negative width from reaching the uint32_t count.
void fill_rect(imagebuffer& b, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, b.width), y1 = std::min(y1, b.height);
    for (int32_t y = y0; y < y1 && x0 < x1; ++y) fill_pixels(b.pixels + b.row_offsets[y] + x0, colour, uint32_t(x1 - x0));
}

// noisetable2D draws nothing: the gallery shows the table it fills as 16 bars about a middle line.
gallery_frame start_noisetable2D(int32_t w, int32_t h) {
    return staged<noisetable2D>(w, h, nothing_more, [](stage<noisetable2D>& s, const imagebuffer&, double t) -> const imagebuffer& {
        imagebuffer& b = s.frame;
        // Cleared every frame, because bars of different heights would otherwise pile up.
        b.clear(0x10);
        render_if_active(s.fx, t);
        // For 320x240: slot = 19, bars start at x = 8, and each bar covers x + 2 to x + slot - 2.
        // scale = 108 / 128, so a value of ±128 stops 12 pixels from the edge.
        const int32_t middle = b.height / 2, slot = (b.width - 16) / 16;
        const float scale = float(b.height / 2 - 12) / 128.0f;
        for (int i = 0; i < 16; ++i) {
            const float v = line_table()[size_t(i)];
            const int32_t x = 8 + i * slot, top = middle - int32_t(std::lround(std::max(v, 0.0f) * scale));
            // A positive value fills from its top down to the middle line; a negative one from the
            // middle line down to its bottom. The + 1 below includes the bottom row.
            const int32_t bottom = middle - int32_t(std::lround(std::min(v, 0.0f) * scale));
            fill_rect(b, x + 2, top, x + slot - 2, bottom + 1, v >= 0 ? 0x00F0A040u : 0x0040A0F0u);
        }
        fill_rect(b, 4, middle, b.width - 4, middle + 1, 0x00C0C0C0u);
        return b;
    });
}

template <void (*Line)(float, float, float, float, int, int, int, imagebuffer&)>
void draw_coloured(float x0, float y0, float x1, float y1, uint32_t colour, imagebuffer& b) {
    // Passes the colour's top, middle and low bytes as three ints: 0xFFA040 gives 255, 160, 64.
    Line(x0, y0, x1, y1, int(colour >> 16), int(colour >> 8 & 0xFF), int(colour & 0xFF), b);
}

// Two lines through (x, y), each 2 * size long.
void draw_cross(float x, float y, float size, uint32_t colour, imagebuffer& b) {
    draw_coloured<draw_line>(x - size, y, x + size, y, colour, b);
    draw_coloured<draw_line>(x, y - size, x, y + size, colour, b);
}

// A line drawing on black of the demonstration path: seven fixed points across the frame, turning about
// its centre once every 30 s (12 degrees a second).
template <class Draw>
gallery_frame path_drawing(int32_t w, int32_t h, Draw draw) {
    return staged<effect, spline2D>(
        w, h,
        [w, h](stage<effect, spline2D>& s) {
            // The points are given for 320x240 and scaled to the frame. path_tangents runs after
            // every point has been added.
            static constexpr float points[7][2] = {{40, 190}, {75, 60}, {125, 165}, {160, 45}, {200, 180}, {245, 70}, {285, 175}};
            for (const auto& p : points) s.path.add_point(p[0] * float(w) / 320.0f, p[1] * float(h) / 240.0f);
            s.path.path_tangents();
        },
        [draw](stage<effect, spline2D>& s, const imagebuffer&, double t) -> const imagebuffer& {
            // Cleared every frame, because the drawing is made fresh each time.
            s.frame.clear(0);
            s.path.rotate_path(float(s.frame.width) * 0.5f, float(s.frame.height) * 0.5f, float(t * loop_seconds * 12.0));
            draw(s.path, s.frame);
            return s.frame;
        });
}

// One colour per segment, by index. Seven points make six segments, so only the first six colours
// are used.
constexpr std::array<uint32_t, 7> segment_colours = {0xFF5050, 0xFFA040, 0xF0F040, 0x60F060,
                                                      0x40C0FF, 0x7070FF, 0xE060F0};

// The straight lines between the placed points, a colour each.
template <void (*Line)(float, float, float, float, int, int, int, imagebuffer&)>
gallery_frame start_polyline(int32_t w, int32_t h) {
    return path_drawing(w, h, [](const spline2D& path, imagebuffer& b) {
        // Segment i joins placed points i - 1 and i.
        for (int i = 1; i < path.count(); ++i) {
            const auto& p = path.placed_point(i - 1);
            const auto& q = path.placed_point(i);
            draw_coloured<Line>(p[0], p[1], q[0], q[1], segment_colours[size_t(i - 1)], b);
        }
    });
}

gallery_frame start_draw_path(int32_t w, int32_t h) {
    return path_drawing(w, h, [](const spline2D& path, imagebuffer& b) { draw_path(path, 96, 0xFF, 0xD0, 0x60, b); });
}

gallery_frame start_draw_path_aa(int32_t w, int32_t h) {
    return path_drawing(w, h, [](const spline2D& path, imagebuffer& b) { draw_path_aa(path, 96, 0x60, 0xE0, 0xFF, b); });
}

// The path as 400 single points, with its placed points and their tangents.
gallery_frame start_spline2D(int32_t w, int32_t h) {
    return path_drawing(w, h, [](const spline2D& path, imagebuffer& b) {
        for (int i = 0; i < path.count(); ++i) {
            const auto& p = path.placed_point(i);
            const auto& d = path.placed_tangent(i);
            // Each tangent is drawn as a line from the point to the point plus the tangent, in the
            // path's own units.
            draw_coloured<draw_line_aa>(p[0], p[1], p[0] + d[0], p[1] + d[1], 0x4080FF, b);
            draw_cross(p[0], p[1], 3.0f, 0xFFFFFF, b);
        }
        // k runs to 400 inclusive, giving 401 samples from u = 0 to u = 1. Samples that land
        // outside the frame are skipped.
        for (int k = 0; k <= 400; ++k) {
            float x = 0, y = 0;
            path.evaluate_path(float(k) / 400.0f, x, y);
            const int32_t px = int32_t(std::lround(x)), py = int32_t(std::lround(y));
            if (px >= 0 && px < b.width && py >= 0 && py < b.height) b.pixels[b.row_offsets[py] + px] = 0x00FFD040u;
        }
    });
}

// A graph of a one-dimensional path through nine heights, and a marker running along it every 10 s.
gallery_frame start_spline1D(int32_t w, int32_t h) {
    return staged<effect, spline1D>(
        w, h,
        [h](stage<effect, spline1D>& s) {
            // Heights are given for a 240-row frame and scaled to h.
            static constexpr float heights[9] = {120, 60, 150, 90, 200, 40, 170, 110, 130};
            for (float v : heights) s.path.add_point(v * float(h) / 240.0f);
            s.path.path_tangents();
        },
        [](stage<effect, spline1D>& s, const imagebuffer&, double t) -> const imagebuffer& {
            imagebuffer& b = s.frame;
            b.clear(0);
            // The graph leaves 20 pixels on each side; 320 wide gives x from 20 to 300.
            const float left = 20.0f, span = float(b.width) - 40.0f;
            float previous = 0;
            // Seeds the first point at u = 0, then draws 128 short segments.
            s.path.evaluate_path(0.0f, previous);
            for (int k = 1; k <= 128; ++k) {
                const float u = float(k) / 128.0f;
                float y = previous;
                s.path.evaluate_path(u, y);
                draw_coloured<draw_line_aa>(left + span * (u - 1.0f / 128.0f), previous, left + span * u, y, 0x70F070, b);
                previous = y;
            }
            // Point i of nine is drawn at x = 20 + 280 * i / 8 on a 320-wide frame, 35 pixels
            // apart, at its height point(i)[0].
            for (int i = 0; i < s.path.count(); ++i)
                draw_cross(left + span * float(i) / float(s.path.count() - 1), s.path.point(i)[0], 3.0f, 0xFFFFFF, b);
            // Only the fraction of run is kept: at 23 s, run = 2.3 and the marker is at u = 0.3.
            const double run = t * loop_seconds / 10.0;
            const float u = float(run - std::floor(run));
            float y = 0;
            s.path.evaluate_path(u, y);
            draw_cross(left + span * u, y, 6.0f, 0xFF6040, b);
            return b;
        });
}

// A trefoil knot through 13 points, turning about the vertical axis once every 15 s, seen in
// perspective and brighter where nearer.
gallery_frame start_spline3D(int32_t w, int32_t h) {
    return staged<effect, spline3D>(
        w, h,
        [](stage<effect, spline3D>& s) {
            for (int k = 0; k <= 12; ++k) {
                // k = 12 gives the same point as k = 0, so the 13 points close the loop.
                const double a = k * 2.0 * std::numbers::pi / 12.0;
                s.path.add_point(float(std::sin(a) + 2.0 * std::sin(2.0 * a)), float(std::cos(a) - 2.0 * std::cos(2.0 * a)),
                                 float(-std::sin(3.0 * a)));
            }
            s.path.path_tangents();
        },
        [](stage<effect, spline3D>& s, const imagebuffer&, double t) -> const imagebuffer& {
            imagebuffer& b = s.frame;
            b.clear(0);
            // Radians: one full turn, 2π, every 15 s.
            const double turn = t * loop_seconds * 2.0 * std::numbers::pi / 15.0;
            const float c = float(std::cos(turn)), sn = float(std::sin(turn));
            const float scale = float(b.height) * 0.9f;
            auto project = [&](float x, float y, float z, float& sx, float& sy) {
                // A turn about the vertical axis: y is unchanged, while x and z rotate.
                const float rx = x * c + z * sn, rz = -x * sn + z * c;
                // x² + z² stays under about 10 on this knot, so rz is at most about 3.2 and depth
                // stays above 3.8. The divisions below never reach zero.
                const float depth = 7.0f + rz;
                sx = float(b.width) * 0.5f + rx * scale / depth;
                sy = float(b.height) * 0.5f + y * scale / depth;
                return rz;
            };
            float x = 0, y = 0, z = 0, px = 0, py = 0;
            s.path.evaluate_path(0.0f, x, y, z);
            project(x, y, z, px, py);
            for (int k = 1; k <= 240; ++k) {
                s.path.evaluate_path(float(k) / 240.0f, x, y, z);
                float qx = 0, qy = 0;
                const float rz = project(x, y, z, qx, qy);
                // A smaller rz is nearer and brighter: rz = -1 gives 190, while rz = 3 gives 30,
                // which is clamped to 40.
                const int level = std::clamp(int(150.0f - rz * 40.0f), 40, 255);
                draw_line_aa(px, py, qx, qy, level, level * 3 / 4, 255, b);
                px = qx;
                py = qy;
            }
            return b;
        });
}

// find_gallery_entry returns the first entry whose name matches, so names must stay unique. The
// order here is the order gallery_entries gives.
constexpr gallery_entry entries[] = {
    {"blur2D", true, false, start_blur2D},
    {"zblur", true, true, start_zblur},
    {"Rainbow2D", true, false, plain_in_place<Rainbow2D>},
    {"Rubbing2D", true, false, start_Rubbing2D},
    {"Mosaic2D", true, false, plain_in_place<Mosaic2D>},
    {"Sniper2D", true, false, plain_in_place<Sniper2D>},
    {"tomato2D", true, false, plain_in_place<tomato2D>},
    {"blur_image", true, false, start_blur_image},
    {"noise2D", false, false, start_noise2D},
    {"clouds2D", false, false, start_clouds2D},
    {"noisetable2D", false, false, start_noisetable2D},
    {"plasma2D", false, true, start_plasma2D},
    {"draw_line", false, false, start_polyline<draw_line>},
    {"draw_line_aa", false, false, start_polyline<draw_line_aa>},
    {"spline1D", false, false, start_spline1D},
    {"spline2D", false, false, start_spline2D},
    {"spline3D", false, false, start_spline3D},
    {"draw_path", false, false, start_draw_path},
    {"draw_path_aa", false, false, start_draw_path_aa},
};

}  // namespace

// A view of the static table, valid for as long as the program runs.
std::span<const gallery_entry> gallery_entries() { return entries; }

// A linear, case-sensitive match on the name; returns nullptr when no entry has that name.
const gallery_entry* find_gallery_entry(std::string_view name) {
    for (const gallery_entry& e : entries)
        if (name == e.name) return &e;
    return nullptr;
}
