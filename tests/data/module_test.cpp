// modulo.xm as libopenmpt sees it: loads cleanly as an FT2 module, holds what the tool wrote, lasts exactly
// one pass of the show's loop and repeats from its first row in step with the picture, pass after pass, lands an accent on
// every scroller arrival and loop flash, plays in stereo with the low end in the middle, and renders
// without clipping or silent stretches.
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/intro_schedule.h"
#include "base/whole_file.h"

namespace {

// The program's mixing rate: 2.5 / 125 s, one tick at 125 BPM, is a whole 441 frames.
constexpr int32_t rate = 22050;

void collect(const char* message, void* user) { static_cast<std::vector<std::string>*>(user)->push_back(message); }

std::vector<uint8_t> module_bytes() {
    std::vector<uint8_t> bytes;
    load_whole_file((std::string(DATA_FOLDER) + "/modulo.xm").c_str(), bytes);
    return bytes;
}

openmpt_module* load(const std::vector<uint8_t>& bytes, std::vector<std::string>* log) {
    return openmpt_module_create_from_memory2(bytes.data(), bytes.size(), collect, log, openmpt_error_func_store,
                                              nullptr, nullptr, nullptr, nullptr);
}

class module : public ::testing::Test {
protected:
    void SetUp() override {
        bytes = module_bytes();
        ASSERT_FALSE(bytes.empty()) << "modulo.xm missing or empty";
        mod = load(bytes, &log);
        ASSERT_NE(mod, nullptr) << "libopenmpt refused the module";
    }
    void TearDown() override {
        if (mod) openmpt_module_destroy(mod);
    }
    std::string metadata(const char* key) {
        const char* v = openmpt_module_get_metadata(mod, key);
        std::string s = v ? v : "";
        openmpt_free_string(v);
        return s;
    }

    std::vector<uint8_t> bytes;
    std::vector<std::string> log;
    openmpt_module* mod = nullptr;
};

TEST_F(module, loads_as_fasttracker_2_without_warnings) {
    EXPECT_EQ(metadata("type"), "xm");
    EXPECT_EQ(metadata("tracker"), "FastTracker 2 or compatible");
    EXPECT_EQ(metadata("warnings"), "");
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(module, lasts_exactly_one_loop_and_repeats_from_its_first_order) {
    EXPECT_NEAR(openmpt_module_get_duration_seconds(mod), loop_seconds, 1e-9);
    EXPECT_GE(openmpt_module_get_num_channels(mod), 4);
    EXPECT_GE(openmpt_module_get_num_patterns(mod), 6);
    EXPECT_GE(openmpt_module_get_num_orders(mod), 6);
    // The header's restart position (offset 66) is the order the player jumps back to.
    ASSERT_GT(bytes.size(), 68u);
    EXPECT_EQ(bytes[66] | bytes[67] << 8, 0);
}

TEST_F(module, holds_the_synthesised_instruments_by_name) {
    // libopenmpt forgives truncated sample data silently; names and counts show it read what was written.
    const char* expected[] = {"Kick", "Snare", "Closed hat", "Open hat", "Crash", "Bass", "Calliope", "Pluck", "Pad", "Swell"};
    const int count = static_cast<int>(std::size(expected));
    ASSERT_EQ(openmpt_module_get_num_instruments(mod), count);
    ASSERT_EQ(openmpt_module_get_num_samples(mod), count);
    for (int i = 0; i < count; ++i) {
        const char* name = openmpt_module_get_instrument_name(mod, i);
        std::string s = name;
        openmpt_free_string(name);
        EXPECT_EQ(s.substr(0, s.find_last_not_of(' ') + 1), expected[i]);
    }
}

TEST_F(module, renders_loud_enough_without_clipping_or_silent_stretches) {
    openmpt_module_ctl_set_text(mod, "play.at_end", "stop");
    const int window = 4 * rate;
    std::vector<float> block(2 * 1024);
    double peak = 0, total = 0, window_sum = 0, quietest = 1e9;
    long frames = 0, window_frames = 0;
    for (size_t n; (n = openmpt_module_read_interleaved_float_stereo(mod, rate, 1024, block.data())) > 0;) {
        for (size_t i = 0; i < 2 * n; ++i) {
            double v = block[i];
            peak = std::fmax(peak, std::fabs(v));
            total += v * v;
            window_sum += v * v;
        }
        frames += static_cast<long>(n);
        window_frames += static_cast<long>(n);
        if (window_frames >= window) {
            quietest = std::fmin(quietest, std::sqrt(window_sum / (2.0 * window_frames)));
            window_sum = 0;
            window_frames = 0;
        }
    }
    // Every tick is a whole number of frames at this rate, so the render is exactly one loop long.
    EXPECT_EQ(frames, std::lround(loop_seconds * rate));
    double rms = std::sqrt(total / (2.0 * frames));
    EXPECT_LT(peak, 1.0) << "the mix clips";
    EXPECT_GT(20 * std::log10(rms), -24.0) << "the mix is too quiet";
    EXPECT_GT(20 * std::log10(quietest), -40.0) << "a 4-second stretch is close to silence";
}

struct song_position {
    int32_t order = -1, row = -1;
};

// Three passes of the module as the program plays it, looping, rendered once for the tests below, with
// the order and row each pass begins on.
class module_playback : public ::testing::Test {
protected:
    static constexpr int passes = 3;

    static void SetUpTestSuite() {
        const std::vector<uint8_t> bytes = module_bytes();
        openmpt_module* mod = load(bytes, nullptr);
        ASSERT_NE(mod, nullptr);
        openmpt_module_set_repeat_count(mod, -1);
        row_seconds = 2.5 * openmpt_module_get_current_speed(mod) / openmpt_module_get_current_tempo(mod);
        loop_frames = static_cast<size_t>(std::lround(loop_seconds * rate));
        const size_t wanted = passes * loop_frames;
        left.assign(wanted, 0.0f);
        right.assign(wanted, 0.0f);
        size_t done = 0;
        while (done < wanted) {
            // Each pass's first frame is read alone: the position reported then is the row that frame plays.
            const size_t pass = done / loop_frames, first = pass * loop_frames;
            const size_t count = done == first ? 1 : std::min<size_t>(4096, first + loop_frames - done);
            const size_t n = openmpt_module_read_float_stereo(mod, rate, count, left.data() + done, right.data() + done);
            if (n == 0) break;
            if (done == first) pass_start[pass] = {openmpt_module_get_current_order(mod), openmpt_module_get_current_row(mod)};
            done += n;
        }
        rendered = done;
        orders = openmpt_module_get_num_orders(mod);
        openmpt_module_destroy(mod);
    }
    static void TearDownTestSuite() {
        left = {};
        right = {};
    }

    static size_t frame_at(double seconds) { return static_cast<size_t>(std::lround(seconds * rate)); }
    // Mean power of the mix (both channels) from `from` to `to` seconds.
    static double power(double from, double to) {
        double sum = 0;
        const size_t a = frame_at(from), b = frame_at(to);
        for (size_t i = a; i < b; ++i) sum += double(left[i]) * left[i] + double(right[i]) * right[i];
        return sum / static_cast<double>(b - a);
    }

    static inline std::vector<float> left, right;
    static inline size_t rendered = 0, loop_frames = 0;
    static inline double row_seconds = 0;
    static inline song_position pass_start[passes];
    static inline int32_t orders = 0;
};

TEST_F(module_playback, every_pass_begins_on_the_first_row_exactly_one_loop_after_the_last) {
    ASSERT_EQ(rendered, left.size()) << "the looping module stopped";
    // A loop is a whole number of rows, and a row a whole number of frames at the mixing rate: no pass can
    // run a fraction of a frame long, so the music keeps the loop's length however long it plays.
    EXPECT_NEAR(row_seconds * std::lround(loop_seconds / row_seconds), loop_seconds, 1e-9);
    EXPECT_DOUBLE_EQ(row_seconds * rate, std::round(row_seconds * rate));
    for (int pass = 0; pass < passes; ++pass) {
        EXPECT_EQ(pass_start[pass].order, 0) << "pass " << pass + 1;
        EXPECT_EQ(pass_start[pass].row, 0) << "pass " << pass + 1;
    }
    EXPECT_GT(orders, 1) << "a single order would repeat without the song running through";
}

TEST_F(module_playback, second_pass_repeats_the_first_and_every_later_pass_the_second_exactly) {
    ASSERT_EQ(rendered, left.size());
    // The first pass starts from silence, the second under the tail of the first: nearly the same.
    float worst = 0;
    size_t worst_at = 0;
    for (size_t i = 0; i < loop_frames; ++i) {
        const float d = std::max(std::fabs(left[i] - left[loop_frames + i]), std::fabs(right[i] - right[loop_frames + i]));
        if (d > worst) worst = d, worst_at = i;
    }
    EXPECT_LT(worst, 1e-3f) << "the second pass departs from the first at " << double(worst_at) / rate << " s";
    // From then on every pass begins in the state the one before began in: the same samples, bit for bit,
    // so the hundredth pass sounds as the second did.
    for (int pass = 2; pass < passes; ++pass) {
        const size_t a = loop_frames, b = static_cast<size_t>(pass) * loop_frames;
        size_t first_difference = loop_frames;
        for (size_t i = 0; i < loop_frames && first_difference == loop_frames; ++i)
            if (left[a + i] != left[b + i] || right[a + i] != right[b + i]) first_difference = i;
        EXPECT_EQ(first_difference, loop_frames)
            << "pass " << pass + 1 << " departs from the second at " << double(first_difference) / rate << " s";
    }
    // The tail of one pass rings on under the start of the next: the seam must not clip either.
    float peak = 0;
    for (size_t i = 0; i < rendered; ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    EXPECT_LT(peak, 1.0f) << "the looping mix clips";
}

TEST_F(module_playback, accents_land_on_the_scrollers_and_the_loop_flashes) {
    ASSERT_EQ(rendered, left.size());
    const int loop_rows = static_cast<int>(std::lround(loop_seconds / row_seconds));
    struct event {
        const char* name;
        double start;  // normalised loop time
        int row;
    };
    const event events[] = {
        {"scroller 1 arrives", scroller_windows[0].start, 0},  {"loop flash 1", loop_flash_windows[0].start, 187},
        {"scroller 2 arrives", scroller_windows[1].start, 248}, {"loop flash 2", loop_flash_windows[1].start, 434},
        {"scroller 3 arrives", scroller_windows[2].start, 495}, {"loop flash 3", loop_flash_windows[2].start, 682},
    };
    for (const event& e : events) {
        SCOPED_TRACE(e.name);
        const int row = static_cast<int>(std::lround(e.start * loop_rows));
        EXPECT_EQ(row, e.row);
        // In the second pass, so that the first arrival has the end of a loop before it.
        const double t = loop_seconds + row * row_seconds;
        const double after = power(t, t + 0.05), before = power(t - 0.2, t);
        EXPECT_GT(after, 4.0 * before) << "no accent at row " << row << ": " << 10 * std::log10(after / before) << " dB";
        EXPECT_GT(10 * std::log10(after / 2), -30.0) << "the accent at row " << row << " is faint";
    }
}

TEST_F(module_playback, stereo_with_the_low_end_in_the_middle) {
    // Side (L - R) against mid (L + R): clearly wide, yet nothing that thins out when summed to mono.
    double mid = 0, side = 0, low_mid = 0, low_side = 0;
    // Two one-pole low-passes at 120 Hz: what is left is the kick and the bass.
    const double a = 1.0 - std::exp(-2.0 * 3.141592653589793 * 120.0 / rate);
    double l1 = 0, l2 = 0, r1 = 0, r2 = 0;
    for (size_t i = 0; i < rendered; ++i) {
        const double l = left[i], r = right[i];
        mid += (l + r) * (l + r);
        side += (l - r) * (l - r);
        l1 += a * (l - l1), l2 += a * (l1 - l2);
        r1 += a * (r - r1), r2 += a * (r1 - r2);
        low_mid += (l2 + r2) * (l2 + r2);
        low_side += (l2 - r2) * (l2 - r2);
    }
    EXPECT_GT(side / mid, 0.02) << "the mix is nearly mono";
    EXPECT_LT(side / mid, 0.25) << "the mix is too wide to survive mono";
    EXPECT_LT(low_side / low_mid, 0.01) << "kick and bass are off centre";
}

}  // namespace
