// carnival-raytrace: its command line, its exit statuses, the pictures it writes and its figures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "raytrace/ray_writer.h"
#include "raytrace_options.h"

namespace fs = std::filesystem;

namespace {

// Runs the built program with the given arguments; the tests read its status and its output.
run_result run_raytrace(const std::string& args) { return run_program(CARNIVAL_RAYTRACE, args); }

const std::string juggler = std::string(CARNIVAL_DATA_DIR) + "/juggler";

// Width and height from a PNG's header.
std::pair<uint32_t, uint32_t> png_size(const std::string& bytes) {
    // A big-endian 32-bit word starting at byte at.
    auto be32 = [&](std::size_t at) {
        return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
               uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
    };
    // A PNG has one byte and then "PNG"; the width and height are at bytes 16 and 20. A shorter
    // file gives {0, 0}, which fails any size check.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    return {be32(16), be32(20)};
}

}  // namespace

TEST(raytrace_options, BadCommandLinesNameWhatIsWrong) {
    struct line {
        std::vector<const char*> args;
        const char* message;
    };
    const line lines[] = {
        {{}, "no scene given"},
        {{"a", "b"}, "more than one scene"},
        {{"a", "--bogus"}, "unknown option '--bogus'"},
        {{"a", "--at"}, "--at needs a value"},
        {{"a", "--at", "-1", "-o", "x.png"}, "--at: not a number of seconds"},
        {{"a", "--at", "1"}, ""},
        {{"a", "-o", "x.png"}, "-o is for --at"},
        {{"a", "--at", "1", "-o", "x.png", "--from", "0"}, "--at cannot be combined"},
        {{"a", "--from", "1"}, "--from and --to go together"},
        {{"a", "--from", "2", "--to", "1"}, "--to is before --from"},
        {{"a", "--out-dir", "d"}, "--out-dir needs --from and --to"},
        {{"a", "--threads", "0"}, "--threads: not a whole number from 1 to 256"},
        {{"a", "--fps", "2x"}, "--fps: not a whole number"},
        {{"a", "--from", "0", "--to", "1", "--fps", "12", "--threads", "3", "--out-dir", "d"}, ""},
    };
    for (const line& l : lines) {
        // The program name goes in as argv[0], so the parser sees a whole command line.
        std::vector<const char*> argv = {"carnival-raytrace"};
        argv.insert(argv.end(), l.args.begin(), l.args.end());
        raytrace_options options;
        std::string error;
        const bool ok = parse_raytrace_options(static_cast<int>(argv.size()), argv.data(), options, error);
        // An empty expected message means the line must parse. Searching for "" always succeeds,
        // so the second check constrains only the failing lines.
        EXPECT_EQ(ok, *l.message == '\0') << l.message << ": " << error;
        EXPECT_NE(error.find(l.message), std::string::npos) << error;
    }
}

TEST(carnival_raytrace, BadCommandLinesExitTwoAndBadScenesOne) {
    scratch_folder folder;
    EXPECT_EQ(run_raytrace("--help").status, 0);
    EXPECT_EQ(run_raytrace("").status, 2);
    // A command-line error exits with 2 even when the scene exists.
    EXPECT_EQ(run_raytrace(juggler + " --at 1 -o").status, 2);
    // A time of 50 seconds lies past the scene's window; this is still a command-line error, not a
    // scene failure.
    const run_result late = run_raytrace(juggler + " --at 50 -o " + (folder.path() / "x.png").string());
    EXPECT_EQ(late.status, 2);
    EXPECT_NE(late.output.find("past the end of the scene's window"), std::string::npos) << late.output;

    // The scene is named without its extension; the loader looks for the .RAY file, as its message
    // shows.
    const run_result missing = run_raytrace((folder.path() / "absent").string() + " --at 0");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("File .RAY not present/found!"), std::string::npos) << missing.output;

    ray_writer w;
    w.sphere("cut", {}, 1.0f);
    std::vector<uint8_t> bytes = w.bytes();
    // Cutting three bytes off a one-sphere file truncates its first chunk, and the error names
    // that chunk's offset, 0.
    bytes.resize(bytes.size() - 3);
    std::ofstream((folder.path() / "cut.RAY").string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const run_result cut = run_raytrace((folder.path() / "cut").string());
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.output.find("cut.RAY: RAY loader: the chunk at byte 0 is cut off"), std::string::npos) << cut.output;

    ray_writer blind;
    blind.sphere("s", {}, 1.0f);
    ASSERT_TRUE(blind.save((folder.path() / "blind.RAY").c_str()));
    // The scene loads but cannot be traced without a camera, so it exits with 1 like a broken
    // file.
    const run_result no_camera = run_raytrace((folder.path() / "blind").string());
    EXPECT_EQ(no_camera.status, 1);
    EXPECT_NE(no_camera.output.find("no camera"), std::string::npos) << no_camera.output;
}

TEST(carnival_raytrace, WritesAFrameAndTheSamePixelsOnTwoThreads) {
    scratch_folder folder;
    const fs::path one = folder.path() / "one.png", two = folder.path() / "two.png";
    ASSERT_EQ(run_raytrace(juggler + " --at 2.5 -o " + one.string()).status, 0);
    // The same moment traced on two threads must give a byte-identical PNG.
    ASSERT_EQ(run_raytrace(juggler + " --at 2.5 -o " + two.string() + " --threads 2").status, 0);
    const std::string picture = file_bytes(one);
    EXPECT_EQ(png_size(picture), (std::pair<uint32_t, uint32_t>{320, 240}));
    EXPECT_EQ(picture, file_bytes(two));
    const fs::path later = folder.path() / "later.png";
    ASSERT_EQ(run_raytrace(juggler + " --at 2.6 -o " + later.string()).status, 0);
    EXPECT_NE(picture, file_bytes(later));  // the scene moves
}

TEST(carnival_raytrace, WritesASequenceOrPrintsItsRates) {
    scratch_folder folder;
    const fs::path frames = folder.path() / "frames";
    ASSERT_EQ(run_raytrace(juggler + " --from 1 --to 1.2 --fps 10 --out-dir " + frames.string()).status, 0);
    // From 1 to 1.2 seconds at 10 fps, frames are numbered by their time times the rate, 10 to 12
    // inclusive.
    EXPECT_EQ(names_in(frames), (std::vector<std::string>{"frame_0010.png", "frame_0011.png", "frame_0012.png"}));

    // Without an output, the frames are traced and only the figures are printed.
    const run_result timed = run_raytrace(juggler + " --from 0 --to 0.5");
    EXPECT_EQ(timed.status, 0);
    EXPECT_NE(timed.output.find("frames traced: 16 at 320x240 on 1 thread"), std::string::npos) << timed.output;
    EXPECT_NE(timed.output.find("million rays per second"), std::string::npos) << timed.output;
}
