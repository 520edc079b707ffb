// modulo.xm as libopenmpt sees it: loads cleanly as an FT2 module, lasts long enough for the 90-second
// loop, holds what the tool wrote, and renders without clipping or silent stretches.
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<char> read_file(const std::string& path) {
    std::vector<char> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<char>(c));
    std::fclose(f);
    return bytes;
}

void collect(const char* message, void* user) { static_cast<std::vector<std::string>*>(user)->push_back(message); }

class module : public ::testing::Test {
protected:
    void SetUp() override {
        bytes = read_file(std::string(DATA_FOLDER) + "/modulo.xm");
        ASSERT_FALSE(bytes.empty()) << "modulo.xm missing or empty";
        int error = 0;
        mod = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), collect, &log, openmpt_error_func_store,
                                                 nullptr, &error, nullptr, nullptr);
        ASSERT_NE(mod, nullptr) << "libopenmpt refused the module, error " << error;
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

    std::vector<char> bytes;
    std::vector<std::string> log;
    openmpt_module* mod = nullptr;
};

TEST_F(module, loads_as_fasttracker_2_without_warnings) {
    EXPECT_EQ(metadata("type"), "xm");
    EXPECT_EQ(metadata("tracker"), "FastTracker 2 or compatible");
    EXPECT_EQ(metadata("warnings"), "");
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(module, lasts_at_least_90_seconds_with_a_developing_structure) {
    EXPECT_GE(openmpt_module_get_duration_seconds(mod), 90.0);
    EXPECT_GE(openmpt_module_get_num_channels(mod), 4);
    EXPECT_GE(openmpt_module_get_num_patterns(mod), 6);
    EXPECT_GE(openmpt_module_get_num_orders(mod), 6);
}

TEST_F(module, holds_the_synthesised_instruments_by_name) {
    // libopenmpt forgives truncated sample data silently; names and counts show it read what was written.
    const char* expected[] = {"Kick", "Snare", "Closed hat", "Open hat", "Crash", "Bass", "Calliope", "Pluck", "Pad"};
    ASSERT_EQ(openmpt_module_get_num_instruments(mod), 9);
    ASSERT_EQ(openmpt_module_get_num_samples(mod), 9);
    for (int i = 0; i < 9; ++i) {
        const char* name = openmpt_module_get_instrument_name(mod, i);
        std::string s = name;
        openmpt_free_string(name);
        EXPECT_EQ(s.substr(0, s.find_last_not_of(' ') + 1), expected[i]);
    }
}

TEST_F(module, renders_loud_enough_without_clipping_or_silent_stretches) {
    openmpt_module_ctl_set_text(mod, "play.at_end", "stop");
    const int rate = 22050, window = 4 * rate;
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
    EXPECT_NEAR(static_cast<double>(frames) / rate, openmpt_module_get_duration_seconds(mod), 0.05);
    double rms = std::sqrt(total / (2.0 * frames));
    EXPECT_LT(peak, 1.0) << "the mix clips";
    EXPECT_GT(20 * std::log10(rms), -24.0) << "the mix is too quiet";
    EXPECT_GT(20 * std::log10(quietest), -40.0) << "a 4-second stretch is close to silence";
}

}  // namespace
