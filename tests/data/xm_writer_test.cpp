// The XM writer, read back by libopenmpt: cells land where they were put, the song lasts what its
// rows say, sample data survives the delta coding, and impossible modules are refused.
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>

#include <cmath>
#include <string>
#include <vector>

#include "xm_writer.h"

namespace {

xm_instrument constant_instrument(const char* name, int16_t level) {
    xm_instrument i;
    i.name = name;
    i.sample.name = name;
    i.sample.frames.assign(256, level);
    i.sample.loop_length = 256;
    return i;
}

// Two channels, patterns of 50 and 25 rows played 0, 1, 0 at speed 6 / 125 BPM.
xm_module small_song() {
    xm_module m;
    m.name = "writer check";
    m.channels = 2;
    m.orders = {0, 1, 0};
    m.patterns.emplace_back(50, 2);
    m.patterns.emplace_back(25, 2);
    m.patterns[0].at(0, 0) = {49, 1, 0x10 + 40, 0x0F, 0x06};
    m.patterns[0].at(7, 0) = {97, 0, 0, 0, 0};
    m.patterns[1].at(24, 1) = {61, 2, 0, 0x0A, 0x0F};
    m.instruments.push_back(constant_instrument("Flat", 12000));
    m.instruments.push_back(constant_instrument("Other", -5000));
    return m;
}

struct loaded {
    explicit loaded(const std::vector<uint8_t>& bytes) {
        mod = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), log_line, &log, nullptr, nullptr, nullptr,
                                                 nullptr, nullptr);
    }
    ~loaded() {
        if (mod) openmpt_module_destroy(mod);
    }
    std::string cell(int pattern, int row, int channel) {
        const char* s = openmpt_module_format_pattern_row_channel(mod, pattern, row, channel, 0, 1);
        std::string out = s;
        openmpt_free_string(s);
        return out;
    }
    static void log_line(const char* message, void* user) { static_cast<std::vector<std::string>*>(user)->push_back(message); }

    std::vector<std::string> log;
    openmpt_module* mod = nullptr;
};

TEST(xm_writer, cells_orders_and_instruments_read_back) {
    loaded song(xm_bytes(small_song()));
    ASSERT_NE(song.mod, nullptr);
    EXPECT_TRUE(song.log.empty());
    EXPECT_EQ(openmpt_module_get_num_channels(song.mod), 2);
    EXPECT_EQ(openmpt_module_get_num_orders(song.mod), 3);
    EXPECT_EQ(openmpt_module_get_num_patterns(song.mod), 2);
    EXPECT_EQ(openmpt_module_get_pattern_num_rows(song.mod, 0), 50);
    EXPECT_EQ(openmpt_module_get_pattern_num_rows(song.mod, 1), 25);
    EXPECT_EQ(openmpt_module_get_num_instruments(song.mod), 2);
    // libopenmpt names XM notes one octave up (note 49 is its C-5) and shows the volume column in hex.
    EXPECT_EQ(song.cell(0, 0, 0), "C-5 01v28 F06");
    EXPECT_EQ(song.cell(0, 7, 0).substr(0, 3), "===");
    EXPECT_EQ(song.cell(1, 24, 1), "C-6 02 .. A0F");
    EXPECT_EQ(song.cell(0, 1, 0), "... .. .. ...");
    EXPECT_EQ(song.cell(1, 24, 0), "... .. .. ...");
}

TEST(xm_writer, song_lasts_its_rows) {
    loaded song(xm_bytes(small_song()));
    ASSERT_NE(song.mod, nullptr);
    // 125 rows x 6 ticks x 2.5 / 125 s.
    EXPECT_NEAR(openmpt_module_get_duration_seconds(song.mod), 15.0, 1e-6);
}

TEST(xm_writer, sample_data_survives_delta_coding) {
    // A constant looped sample must play as a constant level; stored without delta coding it would
    // decode as one spike followed by a ramp.
    loaded song(xm_bytes(small_song()));
    ASSERT_NE(song.mod, nullptr);
    std::vector<float> out(2 * 4410);
    ASSERT_EQ(openmpt_module_read_interleaved_float_stereo(song.mod, 44100, 4410, out.data()), 4410u);
    float lo = 1e9f, hi = -1e9f;
    for (size_t i = 2 * 2000; i < out.size(); i += 2) lo = std::fmin(lo, out[i]), hi = std::fmax(hi, out[i]);
    EXPECT_GT(lo, 0.01f) << "the note should sound, with the sign it was written with";
    EXPECT_LT(hi - lo, 1e-3f * hi);
}

using xm_writer_death = ::testing::Test;

TEST(xm_writer_death, refuses_what_the_format_cannot_hold) {
    xm_module odd = small_song();
    odd.channels = 3;
    for (xm_pattern& p : odd.patterns) p = xm_pattern(p.rows, 3);
    EXPECT_EXIT(xm_bytes(odd), ::testing::ExitedWithCode(1), "channel count");
    xm_module missing = small_song();
    missing.orders.push_back(7);
    EXPECT_EXIT(xm_bytes(missing), ::testing::ExitedWithCode(1), "missing pattern");
    xm_module speed_zero = small_song();
    speed_zero.patterns[0].at(3, 1) = {0, 0, 0, 0x0F, 0x00};
    EXPECT_EXIT(xm_bytes(speed_zero), ::testing::ExitedWithCode(1), "value the format does not allow");
}

}  // namespace
