// Every frame of the 90-second loop and of an ending, hashed and compared with the hashes recorded in
// frame_hashes.txt: a change meant only to make the show faster must leave each of these frames as it was.
// The hashes are folded a second at a time, so a difference names the second it first appears in.
//
// When the picture changes on purpose (new data, a new effect), record the hashes again from the
// optimised build and commit the file with the change:
//   CARNIVAL_RECORD_FRAME_HASHES=1 build/release/carnival_show_tests --gtest_filter='ShowFrameHashes.*'
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/intro.h"
#include "base/word_hash.h"
#include "show_harness.h"

namespace {

constexpr int32_t fps = 60;
constexpr int64_t loop_frames = 90 * fps + 1;  // 0 to 90 seconds inclusive, as carnival-render --from 0 --to 90
constexpr int64_t ending_begins_at = 45 * fps;

bool recording() { return std::getenv("CARNIVAL_RECORD_FRAME_HASHES") != nullptr; }

// FNV-1a over the frame's pixels a word at a time, chained over the frames of one second.
struct second_hashes {
    std::vector<uint64_t> seconds;
    void add(const imagebuffer& frame, int64_t frame_in_run) {
        if (frame_in_run % fps == 0) seconds.push_back(word_hash_start);
        seconds.back() = word_hash(frame.pixels, std::size_t(frame.count), seconds.back());
    }
};

std::string hex(uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// Lines "run second hash"; runs are "loop" and "ending".
using hash_table = std::map<std::string, std::vector<std::string>>;

hash_table read_recorded() {
    hash_table table;
    std::ifstream in(CARNIVAL_FRAME_HASHES);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string run, hash;
        size_t second = 0;
        if (!(fields >> run >> second >> hash)) continue;
        std::vector<std::string>& hashes = table[run];
        if (hashes.size() <= second) hashes.resize(second + 1);
        hashes[second] = hash;
    }
    return table;
}

// Replaces one run's lines in the file, keeping the other run's.
void record(const std::string& run, const second_hashes& hashes) {
    hash_table table = read_recorded();
    table[run].clear();
    for (uint64_t h : hashes.seconds) table[run].push_back(hex(h));
    std::ofstream out(CARNIVAL_FRAME_HASHES);
    for (const auto& [name, lines] : table)
        for (size_t s = 0; s < lines.size(); ++s) out << name << ' ' << s << ' ' << lines[s] << '\n';
}

void check(const std::string& run, const second_hashes& hashes) {
    if (recording()) {
        record(run, hashes);
        return;
    }
    const hash_table table = read_recorded();
    const auto found = table.find(run);
    ASSERT_NE(found, table.end()) << "no hashes recorded for the " << run << " in " << CARNIVAL_FRAME_HASHES;
    const std::vector<std::string>& expected = found->second;
    ASSERT_EQ(hashes.seconds.size(), expected.size()) << "seconds of the " << run;
    for (size_t s = 0; s < expected.size(); ++s)
        ASSERT_EQ(hex(hashes.seconds[s]), expected[s]) << "the " << run << "'s frames differ first in second " << s;
}

class ShowFrameHashes : public testing::Test {
protected:
    void SetUp() override {
#ifdef CARNIVAL_SANITIZED
        // Unoptimised and instrumented, the nine thousand frames take minutes; the same frames are
        // checked in the optimised build, and drawn under the sanitizers by the other show tests.
        GTEST_SKIP() << "frame hashes are checked in the optimised build";
#endif
    }
};

TEST_F(ShowFrameHashes, WholeLoop) {
    headless_platform platform(fps);
    second_hashes hashes;
    hashes.seconds.reserve(loop_frames / fps + 1);
    platform.set_frame_sink([&](const imagebuffer& frame, int64_t index) { hashes.add(frame, index); });
    const std::unique_ptr<intro_show> show = load_show(platform, show_settings_for(show_data_dir()));
    while (platform.frames_presented() < loop_frames) intro_loop_turn(*show);
    check("loop", hashes);
}

// Esc at 45 seconds: the ending's frames, over the loop still running, through to the close.
TEST_F(ShowFrameHashes, EndingFromMidLoopToTheClose) {
    headless_platform platform(fps);
    second_hashes hashes;
    hashes.seconds.reserve(20);
    platform.set_frame_sink([&](const imagebuffer& frame, int64_t index) {
        if (index >= ending_begins_at) hashes.add(frame, index - ending_begins_at);
    });
    const std::unique_ptr<intro_show> show = load_show(platform, show_settings_for(show_data_dir()));
    while (platform.frames_presented() < ending_begins_at) intro_loop_turn(*show);
    intro_ending(*show);
    EXPECT_TRUE(platform.close_requested());
    check("ending", hashes);
}

}  // namespace
