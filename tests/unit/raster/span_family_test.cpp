// Every member of the span family against a per-pixel model of its stages.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "raster/raster_state.h"
#include "raster/span_kind.h"
#include "raster/span_rows.h"
#include "unit/raster/raster_fixture.h"

namespace {

// The walk covers ROWS rows from FIRST_ROW, the first UPPER_ROWS of them the upper half; the rows around
// them must stay untouched.
constexpr int W = 64, H = 5, FIRST_ROW = 1, ROWS = 3, UPPER_ROWS = 1;
// Powers of two, so the model wraps texture coordinates with a mask; the shifts 4 and 3 set below
// match the widths.
constexpr int TEX_W = 16, TEX_H = 8, ENV_W = 8, ENV_H = 8;

// Channel byte at bit 16 (red), 8 (green) or 0 (blue).
uint32_t ch(uint32_t p, int shift) { return (p >> shift) & 0xFF; }
uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

// Applies f to each channel pair and packs the results; f must return 0..255 or it spills into the
// next channel.
template <class F>
uint32_t channels(uint32_t a, uint32_t b, F f) {
    return rgb(f(ch(a, 16), ch(b, 16)), f(ch(a, 8), ch(b, 8)), f(ch(a, 0), ch(b, 0)));
}

// One row's values at its left edge and the per-pixel steps.
struct registers {
    // Edges in 16.16 fixed point; z is the 1/z value before the frame offset; the other values and
    // steps are 16.16 and wrap as unsigned.
    int64_t left_x, right_x;
    float z, z_step;
    uint32_t u, v, eu, ev, r, g, b;
    uint32_t du, dv, deu, dev, dr, dg, db;
};

// Per-row steps of the edges and of the left-edge values.
struct row_steps {
    int64_t left, right;
    float z;
    uint32_t u, v, eu, ev, r, g, b;
};

// Moves one row down by adding the row steps; the per-pixel steps stay the same on every row.
registers next_row(registers reg, const row_steps& d) {
    reg.left_x += d.left, reg.right_x += d.right, reg.z += d.z;
    reg.u += d.u, reg.v += d.v, reg.eu += d.eu, reg.ev += d.ev, reg.r += d.r, reg.g += d.g, reg.b += d.b;
    return reg;
}

// Everything the routine reads besides the row: both maps, both tables and the frame's depth
// offset.
struct world {
    std::vector<uint32_t> tex, env;
    std::vector<uint8_t> transparency, alpha_mix;
    float offset;
};

// The signed integer part, clamped, so overshooting lights give 255 and negative ones give 0.
int light_of(uint32_t reg) { return std::clamp(int32_t(reg) >> 16, 0, 255); }

// The colour of one pixel, written from the stage definitions with plain min/max arithmetic.
uint32_t model_colour(const span_kind& k, const world& w, uint32_t u, uint32_t v, uint32_t eu, uint32_t ev,
                      uint32_t lr, uint32_t lg, uint32_t lb) {
    // Texture coordinates wrap: u every 16 texels and v every 8.
    const uint32_t t = w.tex[size_t(((int32_t(v) >> 16) & (TEX_H - 1)) * TEX_W + ((int32_t(u) >> 16) & (TEX_W - 1)))];
    const int64_t env_index = int64_t(int32_t(ev) >> 16) * ENV_W + (int32_t(eu) >> 16);
    // The environment map does not wrap: the flat index is clamped to 0..63, so for example eu =
    // 9.0 and ev = 0 reads index 9, which is row 1, column 1.
    const uint32_t e = w.env[size_t(std::clamp<int64_t>(env_index, 0, ENV_W * ENV_H - 1))];
    const uint32_t light = rgb(lr, lg, lb);
    const auto& M = w.alpha_mix;
    uint32_t c = 0;
    // Fill is black and light is the light colour itself; both return before any light mix.
    switch (k.colour) {
        case colour_source::fill: return 0;
        case colour_source::light: return light;
        case colour_source::texel: c = t; break;
        case colour_source::env: c = e; break;
        case colour_source::maps:
            c = channels(t, e, [&](uint32_t x, uint32_t y) -> uint32_t {
                switch (k.maps_mix) {
                    case MIX_ADD: return std::min(x + y, 255u);
                    case MIX_TEXSUBENV: return x > y ? x - y : 0;
                    case MIX_ENVSUBTEX: return y > x ? y - x : 0;
                    // Each half is taken before the sum, so 255 and 255 give 254.
                    case MIX_BLEND50: return x / 2 + y / 2;
                    // The alpha blend mix adds the alpha_mix entry of the environment value and
                    // subtracts that of the texture value, wrapping modulo 256.
                    default: return (x + M[y] - M[x]) % 256;
                }
            });
    }
    return channels(c, light, [&](uint32_t x, uint32_t l) -> uint32_t {
        switch (k.light_mix) {
            case 0: return x;
            case MIX_ADD: return std::min(x + l, 255u);
            case MIX_SUB: return x > l ? x - l : 0;
            case MIX_BLEND50: return x / 2 + l / 2;
            default:  // BLEND3DS; on a BLEND50 maps mix it keeps the mix's full value
                // For x = l = 255: (127 × 127) / 64 = 252, but after a BLEND50 maps mix, 255 × 127
                // / 128 = 253.
                return k.maps_mix == MIX_BLEND50 ? x * (l / 2) / 128 : (x / 2) * (l / 2) / 64;
        }
    });
}

// c is the new colour; b is the pixel already in the frame.
uint32_t model_blend(blend_kind blend, uint32_t c, uint32_t b, const world& w) {
    switch (blend) {
        case blend_kind::opaque: return c;
        case blend_kind::half: return channels(c, b, [](uint32_t x, uint32_t y) { return x / 2 + y / 2; });
        case blend_kind::table:
            return channels(c, b, [&](uint32_t x, uint32_t y) {
                // The frame value plus the new colour's transparency entry minus the frame value's
                // own, wrapping modulo 256.
                return (y + w.transparency[x] - w.transparency[y]) % 256;
            });
        case blend_kind::add: {
            // Blue saturates exactly; green and red lose their lowest bit to the carry from below.
            const uint32_t blue = ch(c, 0) + ch(b, 0);
            // For example, new 0x010203 over 0x101010 gives blue 0x13, green 2 + 0x10 = 0x12 and
            // red 0 + 0x10 = 0x10.
            const uint32_t green = (ch(c, 8) & 0xFE) + (ch(b, 8) & 0xFE) + (blue > 255);
            const uint32_t red = (ch(c, 16) & 0xFE) + (ch(b, 16) & 0xFE) + (green > 255);
            // A red carry lands in bit 24 of the expected pixel, so the routine must produce it
            // too.
            return ((red > 255) << 24) | rgb(std::min(red, 255u), std::min(green, 255u), std::min(blue, 255u));
        }
        case blend_kind::nothing: return b;
    }
    return b;
}

// One row of pixels and of raw depth words.
struct row_state {
    std::vector<uint32_t> pixels, depth;
};

// The expected target after one span, pixel by pixel from the left edge.
row_state model_span(const span_kind& k, const registers& reg, const world& w, row_state row) {
    // These members change neither colour nor depth.
    if (k.blend == blend_kind::nothing) return row;
    // Both edges round up to whole pixels, and the right one is capped at W. For example, 3 ×
    // 65536 + 100 starts at 4 and 40 × 65536 - 7 ends before 40.
    const int64_t first = int64_t(std::floor((double(reg.left_x) + 65535.0) / 65536.0));
    const int64_t end = std::min<int64_t>(int64_t(std::floor((double(reg.right_x) + 65535.0) / 65536.0)), W);
    float z = reg.z;
    int64_t x = first;
    // Left of column 0, z jumps by step times the skipped count in one product, while the other
    // values skip ahead through n.
    if (x < 0) {
        z += reg.z_step * float(-x);
        x = 0;
    }
    for (; x < end; ++x) {
        // n counts from the unclipped first pixel, so clipped pixels still advance the texture,
        // environment and light values.
        const uint32_t n = uint32_t(x - first);
        const float value = w.offset + z;
        const size_t i = size_t(x);
        // Depths are compared as signed integers of their bits, strictly greater, so an equal
        // depth fails.
        if (std::bit_cast<int32_t>(value) > int32_t(row.depth[i])) {
            const uint32_t c = model_colour(k, w, reg.u + n * reg.du, reg.v + n * reg.dv, reg.eu + n * reg.deu,
                                            reg.ev + n * reg.dev, light_of(reg.r + n * reg.dr),
                                            light_of(reg.g + n * reg.dg), light_of(reg.b + n * reg.db));
            row.pixels[i] = model_blend(k.blend, c, row.pixels[i], w);
            if (k.writes_depth) row.depth[i] = std::bit_cast<uint32_t>(value);
        }
        // z steps on every pixel, whether it passed or not.
        z += reg.z_step;
    }
    return row;
}

// Spans of each member: inside, with every light channel inside 0..255, across the left border, past
// the right border, lights overshooting their range, environment coordinates leaving the map.
struct span_case {
    const char* name;
    int64_t left_x, right_x;
    float z_step;
    int32_t light_start, light_step;  // 16.16
    int32_t env_u_step;               // 16.16
    int64_t left_slope, right_slope;  // 16.16 per row
};

// Worked edges: "left border" starts at -9.46, so 9 pixels are clipped. "light overshoot" runs
// from 250 at 1 per pixel and clamps after 5 pixels. "one pixel a row" covers only column 20 in
// the first row. "empty" rounds both edges to 21 in the first row, which draws nothing.
const span_case span_cases[] = {
    {"inside", 3 * 65536 + 100, 40 * 65536 - 7, 0.004f, 10 << 16, 3 << 16, 20000, 70000, -50000},
    {"light in range", 2 * 65536, 45 * 65536 + 5, -0.002f, 100 << 16, 1 << 16, -30000, 0, 3 * 65536},
    {"left border", -9 * 65536 - 30000, 20 * 65536, -0.003f, 254 << 16, -4 << 16, 50000, 4 * 65536, 12345},
    {"right border", 50 * 65536 + 65535, 90 * 65536, 0.01f, 0, 5 << 16, -70000, -100000, 0},
    {"light overshoot", 0, W * 65536, 0.002f, 250 << 16, 1 << 16, 900000, 0, 0},
    // Depths running across 1.0, and steps of exactly one and a half ulps: the depth values are the
    // successive float sums however they are computed.
    {"depth across a binade", 65536, 50 * 65536, 0.02f, 30 << 16, 2 << 16, 10000, -65536, 65536},
    {"depth step at a tie", 65536, 60 * 65536, 0x1.8p-24f, 30 << 16, 2 << 16, 10000, 0, 0},
    {"one pixel a row", 20 * 65536 - 5, 21 * 65536 - 5, 0.001f, 50 << 16, 0, 0, 65536, 65536},
    {"empty", 20 * 65536 + 1, 20 * 65536 + 100, 0.0f, 0, 0, 0, 0, 0},
};

// Each member in each instruction set's form.
class span_family : public ::testing::TestWithParam<std::tuple<span_member, simd_form>> {};

TEST_P(span_family, matches_the_model_of_its_stages) {
    const span_member member = std::get<0>(GetParam());
    const simd_form form = std::get<1>(GetParam());
    // Forms the processor lacks are skipped, not failed.
    if (!simd_form_runs(form)) GTEST_SKIP() << "this processor does not run " << simd_form_name(form);
    // The routine is looked up by the member's kind and form, not taken from member.routine.
    const span_routine routine = span_in_form(find_span_index(member.kind), form);
    ASSERT_NE(routine, nullptr);
    // A fixed seed makes every run draw the same values.
    std::mt19937 rng(1234);
    // 24-bit values, so the top byte of each pixel starts at zero and a bit 24 can only come from
    // the add blend's red carry.
    auto word = [&] { return uint32_t(rng()) & 0xFFFFFFu; };
    auto byte = [&] { return uint8_t(rng()); };

    world w;
    w.tex.resize(TEX_W * TEX_H);
    w.env.resize(ENV_W * ENV_H);
    w.transparency.resize(256);
    w.alpha_mix.resize(256);
    for (auto& p : w.tex) p = word();
    for (auto& p : w.env) p = word();
    for (auto& p : w.transparency) p = byte();
    for (auto& p : w.alpha_mix) p = byte();
    // The depth offset the model adds; it is written into the state below.
    w.offset = 0.25f;

    imagebuffer frame(W, H);
    depthbuffer depth(W, H);
    raster_state s;
    set_target(s, frame, depth);
    s.depth_offset = w.offset;
    // The registers are set by hand with the values select_material would derive from these maps:
    // masks 15 and 7, shifts 4 and 3, last index 63.
    s.texels = w.tex.data();
    s.u_mask = TEX_W - 1;
    s.v_mask = TEX_H - 1;
    s.width_shift = 4;
    s.env_texels = w.env.data();
    s.env_width_shift = 3;
    s.env_last = ENV_W * ENV_H - 1;
    s.transparency = w.transparency.data();
    s.alpha_mix = w.alpha_mix.data();

    for (const span_case& sc : span_cases) {
        SCOPED_TRACE(sc.name);
        bool drew = false;
        // Each case starts from fresh random pixels and depths from 0.5 to 1.499. The span's
        // stored values start near 0.85, so some pixels pass and some fail.
        for (int32_t i = 0; i < frame.count; ++i) {
            frame.pixels[i] = word();
            // Stored depths spread around the span's values so that some pixels pass and some fail.
            depth.data[i] = std::bit_cast<uint32_t>(0.5f + float(rng() % 1000) / 1000.0f);
        }
        // In field order: edges and z, then random u and v, environment start 3.02 and 5.02, and
        // red, green and blue lights from light_start. After that come random texture steps within
        // ±150000, the environment steps, and light steps in opposite directions.
        const registers reg{sc.left_x,
                            sc.right_x,
                            0.6f,
                            sc.z_step,
                            uint32_t(rng()),
                            uint32_t(rng()),
                            uint32_t(3 * 65536 + 1234),
                            uint32_t(5 * 65536 + 999),
                            uint32_t(sc.light_start),
                            uint32_t(sc.light_start + 7 * 65536 / 3),
                            uint32_t(sc.light_start / 2),
                            uint32_t(rng() % 300000) - 150000u,
                            uint32_t(rng() % 300000) - 150000u,
                            uint32_t(sc.env_u_step),
                            uint32_t(-sc.env_u_step / 3),
                            uint32_t(sc.light_step),
                            uint32_t(-sc.light_step),
                            uint32_t(sc.light_step / 2)};
        // z moves seven pixel steps back per row; the environment and light row steps are fixed
        // per case, and the texture row steps are random.
        const row_steps d{sc.left_slope, sc.right_slope, sc.z_step * -7.0f,  uint32_t(rng()), uint32_t(rng()),
                          uint32_t(rng() % 90000),  uint32_t(rng() % 90000) - 45000u, uint32_t(sc.light_step),
                          uint32_t(3 * 65536),      uint32_t(-sc.light_step)};
        // The lower half's rows: its short edge on the right (the left values go on), or on the left (the
        // left edge and its values start anew, with row steps of their own).
        const bool on_left = (&sc - span_cases) % 2 == 1;
        // Even-indexed cases put the lower half's short edge on the right, odd ones on the left.
        // Both edges of the lower half are moved in from the upper half's.
        registers lower = reg;
        row_steps lower_d = d;
        lower.left_x = reg.left_x + 2 * 65536 - 777;
        lower.right_x = reg.right_x - 3 * 65536 + 4321;
        // On the left, every left-edge value restarts with row steps of its own.
        if (on_left) {
            lower.z = reg.z + 0.0625f;
            lower.u = reg.u + 0x12345u, lower.v = reg.v - 0x54321u, lower.eu = reg.eu + 65536, lower.ev = reg.ev - 3 * 65536;
            lower.r = reg.r + 7 * 65536, lower.g = reg.g - 5 * 65536, lower.b = reg.b + 65536 / 3;
            lower_d.left = -d.left / 2, lower_d.z = d.z * 0.5f;
            lower_d.u = d.u * 3, lower_d.v = d.v + 999, lower_d.eu = d.eu / 2, lower_d.ev = -d.ev;
            lower_d.r = d.r / 2, lower_d.g = -d.g, lower_d.b = d.b * 2;
        } else {
            // On the right, only the right edge's slope changes.
            lower_d.right = -d.right;
        }

        // A snapshot of the whole frame and depth buffer, for the untouched rows and for the
        // per-row expectations.
        const row_state before{{frame.pixels, frame.pixels + frame.count}, {depth.data, depth.data + depth.count}};
        std::vector<row_state> expected;
        registers row_reg = reg;
        row_steps row_d = d;
        // The model walks the same rows the routine will, switching at row UPPER_ROWS to the lower
        // half's setup.
        for (int k = 0; k < ROWS; ++k) {
            const int y = FIRST_ROW + k;
            if (k == UPPER_ROWS) {
                // The short edge starts anew at the lower half's first row.
                if (on_left) {
                    // The right edge keeps its position and slope; everything else comes from the
                    // lower half.
                    const int64_t right = row_reg.right_x;
                    row_reg = lower;
                    row_reg.right_x = right;
                    row_d = lower_d;
                    row_d.right = d.right;
                } else {
                    row_reg.right_x = lower.right_x;
                    row_d.right = lower_d.right;
                }
            }
            const row_state row_before{{frame.pixels + y * W, frame.pixels + (y + 1) * W},
                                       {depth.data + y * W, depth.data + (y + 1) * W}};
            expected.push_back(model_span(member.kind, row_reg, w, row_before));
            // Records whether the model changed anything, for the check after the loop.
            drew = drew || !(expected.back().depth == row_before.depth && expected.back().pixels == row_before.pixels);
            row_reg = next_row(row_reg, row_d);
        }

        // The same upper and lower setups packed for the routine, which walks all three rows in
        // one call. lower_x and lower_slope are the new short edge on whichever side lower_on_left
        // names.
        span_rows rows;
        rows.row = FIRST_ROW;
        rows.end = FIRST_ROW + UPPER_ROWS;
        rows.left_x = reg.left_x, rows.left_slope = d.left;
        rows.right_x = reg.right_x, rows.right_slope = d.right;
        rows.z = reg.z, rows.z_row = d.z;
        rows.u = reg.u, rows.v = reg.v, rows.env_u = reg.eu, rows.env_v = reg.ev;
        rows.red = reg.r, rows.green = reg.g, rows.blue = reg.b;
        rows.u_row = d.u, rows.v_row = d.v, rows.env_u_row = d.eu, rows.env_v_row = d.ev;
        rows.red_row = d.r, rows.green_row = d.g, rows.blue_row = d.b;
        rows.z_step = reg.z_step;
        rows.u_step = reg.du, rows.v_step = reg.dv, rows.env_u_step = reg.deu, rows.env_v_step = reg.dev;
        rows.red_step = reg.dr, rows.green_step = reg.dg, rows.blue_step = reg.db;
        rows.lower_row = FIRST_ROW + UPPER_ROWS;
        rows.lower_end = FIRST_ROW + ROWS;
        rows.lower_on_left = on_left;
        rows.lower_x = on_left ? lower.left_x : lower.right_x;
        rows.lower_slope = on_left ? lower_d.left : lower_d.right;
        rows.lower_z = lower.z, rows.lower_z_row = lower_d.z;
        rows.lower_u = lower.u, rows.lower_v = lower.v, rows.lower_env_u = lower.eu, rows.lower_env_v = lower.ev;
        rows.lower_red = lower.r, rows.lower_green = lower.g, rows.lower_blue = lower.b;
        rows.lower_u_row = lower_d.u, rows.lower_v_row = lower_d.v, rows.lower_env_u_row = lower_d.eu;
        rows.lower_env_v_row = lower_d.ev;
        rows.lower_red_row = lower_d.r, rows.lower_green_row = lower_d.g, rows.lower_blue_row = lower_d.b;
        routine(s, rows);

        // Every row of the frame is checked, so rows 0 and 4 outside the walk must keep their old
        // pixels and depths.
        for (int y = 0; y < H; ++y) {
            const bool walked = y >= FIRST_ROW && y < FIRST_ROW + ROWS;
            for (int x = 0; x < W; ++x) {
                const size_t i = size_t(y * W + x);
                const uint32_t want_pixel = walked ? expected[size_t(y - FIRST_ROW)].pixels[size_t(x)] : before.pixels[i];
                const uint32_t want_depth = walked ? expected[size_t(y - FIRST_ROW)].depth[size_t(x)] : before.depth[i];
                ASSERT_EQ(frame.pixels[i], want_pixel) << "pixel " << x << "," << y << (on_left ? " (lower half on the left)" : "");
                ASSERT_EQ(depth.data[i], want_depth) << "depth " << x << "," << y << (on_left ? " (lower half on the left)" : "");
            }
        }
        // Only a drawing member over a span wider than a pixel must change some pixel or depth;
        // otherwise the case would prove nothing about it.
        if (member.kind.blend != blend_kind::nothing && sc.left_x < sc.right_x - 65536) {
            EXPECT_TRUE(drew) << "the case must exercise the member: some pixels drawn";
        }
    }
}

// Builds instance names from the kind: the colour, any nonzero mixes, the blend, then the form.
// _depth is added only to non-opaque members that write depth. The arrays are indexed by the
// enumerators' values, so their order must follow the enumerations.
std::string member_name(const ::testing::TestParamInfo<std::tuple<span_member, simd_form>>& info) {
    const span_kind& k = std::get<0>(info.param).kind;
    static const char* colours[] = {"fill", "light", "texel", "env", "maps"};
    static const char* blends[] = {"opaque", "add", "half", "table", "nothing"};
    std::string name = colours[int(k.colour)];
    if (k.maps_mix) name += "_mix" + std::to_string(k.maps_mix);
    if (k.light_mix) name += "_light" + std::to_string(k.light_mix);
    name += std::string("_") + blends[int(k.blend)];
    if (k.writes_depth && k.blend != blend_kind::opaque) name += "_depth";
    return name + "_" + simd_form_name(std::get<1>(info.param));
}

// Every family member in both the sse2 and avx2 forms.
INSTANTIATE_TEST_SUITE_P(all_members, span_family,
                         ::testing::Combine(::testing::ValuesIn(span_members().begin(), span_members().end()),
                                            ::testing::Values(simd_form::sse2, simd_form::avx2)),
                         member_name);

// The family is exactly the members the drawing modes need: 70 distinct stage combinations.
TEST(span_family_set, has_seventy_distinct_members_with_their_own_routines) {
    // Kinds are compared as plain tuples, so the count checks distinct stage combinations, and
    // routines counts distinct functions.
    std::set<std::tuple<int, int, int, int, bool>> kinds;
    std::set<span_routine> routines;
    int writers = 0;
    for (const span_member& m : span_members()) {
        const span_kind& k = m.kind;
        kinds.insert({int(k.colour), k.maps_mix, k.light_mix, int(k.blend), k.writes_depth});
        routines.insert(m.routine);
        writers += k.writes_depth;
        // find_span gives each member's routine, and that routine is the member's sse2 form.
        EXPECT_EQ(find_span(k), m.routine);
        EXPECT_EQ(span_in_form(find_span_index(k), simd_form::sse2), m.routine);
    }
    EXPECT_EQ(kinds.size(), 70u);
    EXPECT_EQ(routines.size(), 70u);
    // Opaque members (1 + 1 + 1 + 1 + 4 + 4 + 5 + 20) and the half blends of the unlit texel and env texel.
    EXPECT_EQ(writers, 37 + 2);
    // A kind outside the family gives null.
    EXPECT_EQ(find_span({colour_source::fill, 0, 0, blend_kind::half, false}), nullptr);
}

}  // namespace
