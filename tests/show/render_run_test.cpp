// carnival-render as a program: exit statuses, the files it writes, and the same frames on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "render_process.h"

namespace fs = std::filesystem;

namespace {

TEST(RenderRun, BadCommandLineExitsWithTwo) {
    const std::pair<const char*, const char*> cases[] = {
        {"--frobnicate", "unknown option"},
        {"--at 1", "--at needs -o"},
        {"--from 2 --to 1", "--to is before --from"},
        {"--fps x --at 1 -o a.png", "--fps"},
    };
    for (const auto& [args, message] : cases) {
        const run_result r = run_render(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.output.find(message), std::string::npos) << r.output;
    }
}

TEST(RenderRun, HelpNamesTheOptions) {
    const run_result r = run_render("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--at", "--from", "--to", "--fps", "--out-dir", "--ending-at", "--data"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

TEST(RenderRun, MissingDataIsAFailure) {
    scratch_folder scratch;
    const run_result r = run_render("--data " + (scratch.path() / "nothing").string() + " --at 1 -o " +
                                    (scratch.path() / "a.png").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("file del modulo non presente"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(scratch.path() / "a.png"));
}

// A data file that is there but cannot be read as a file (here a folder in its place) stops the program
// with one line naming it, and status 1.
TEST(RenderRun, UnreadableDataFileIsOneLineAndStatusOne) {
    scratch_folder scratch;
    const fs::path data = scratch.path() / "Data";
    fs::create_directories(data);
    for (const fs::directory_entry& e : fs::directory_iterator(CARNIVAL_DATA_DIR))
        if (e.path().filename() != "marelo_floor.png") fs::create_symlink(e.path(), data / e.path().filename());
    fs::create_directories(data / "marelo_floor.png");
    const run_result r =
        run_render("--data " + data.string() + " --at 1 -o " + (scratch.path() / "a.png").string(), scratch.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_NE(r.output.find("marelo_floor.png: read error"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(scratch.path() / "a.png"));
}

// Two runs write the same bytes; a single frame asked with --at is the same frame as in a sequence.
TEST(RenderRun, SameFramesOnEveryRun) {
    scratch_folder scratch;
    const fs::path a = scratch.path() / "a", b = scratch.path() / "b", one = scratch.path() / "one.png";
    const std::string sequence = data_option() + " --from 20 --to 21 --fps 10 --out-dir ";
    ASSERT_EQ(run_render(sequence + a.string()).status, 0);
    ASSERT_EQ(run_render(sequence + b.string()).status, 0);
    ASSERT_EQ(run_render(data_option() + " --at 20.5 --fps 10 -o " + one.string()).status, 0);

    std::vector<std::string> expected;
    for (int n = 200; n <= 210; ++n) expected.push_back("frame_000" + std::to_string(n) + ".png");
    ASSERT_EQ(names_in(a), expected);
    ASSERT_EQ(names_in(b), expected);
    for (const std::string& name : expected) EXPECT_EQ(file_bytes(a / name), file_bytes(b / name)) << name;
    EXPECT_EQ(file_bytes(one), file_bytes(a / "frame_000205.png"));
    EXPECT_NE(file_bytes(a / "frame_000200.png"), file_bytes(a / "frame_000210.png"));
}

// With Esc pressed at 1 s, the ending's 160 frames at 10 fps follow the loop's first ten, then the
// program closes; with --to the sequence ends earlier.
TEST(RenderRun, EndingRunsToTheClose) {
    scratch_folder scratch;
    const run_result all = run_render(data_option() + " --from 0 --ending-at 1 --fps 10 --out-dir " +
                                      (scratch.path() / "all").string());
    ASSERT_EQ(all.status, 0) << all.output;
    const std::vector<std::string> names = names_in(scratch.path() / "all");
    ASSERT_EQ(names.size(), 170u);
    EXPECT_EQ(names.back(), "frame_000169.png");

    ASSERT_EQ(run_render(data_option() + " --from 0 --to 5 --ending-at 1 --fps 10 --out-dir " +
                         (scratch.path() / "short").string())
                  .status,
              0);
    EXPECT_EQ(names_in(scratch.path() / "short").size(), 51u);
}

TEST(RenderRun, CountingModeReportsFramesAndRate) {
    const run_result r = run_render(data_option() + " --from 0 --to 3 --fps 10");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("frames drawn: 31 in "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("frames per second"), std::string::npos) << r.output;
}

// The default invitation reads: every row of every scroller stands at 3:1 or more against the pixels
// around its glyphs in at least 95 % of the frames that show it whole (the frames under the white flash
// that closes a scroller are the few that may not).
TEST(RenderRun, DefaultInvitationReads) {
    const run_result r = run_render(data_option() + " --legibility --fps 10");
    ASSERT_EQ(r.status, 0) << r.output;
    int rows = 0;
    double share = 100.0;
    const std::size_t last = r.output.rfind("legibility: ");
    ASSERT_NE(last, std::string::npos) << r.output;
    ASSERT_EQ(std::sscanf(r.output.c_str() + last, "legibility: %d rows, worst share under 3:1: %lf %%", &rows, &share), 2)
        << r.output;
    EXPECT_GT(rows, 0);
    EXPECT_LE(share, 5.0) << r.output;
}

}  // namespace
