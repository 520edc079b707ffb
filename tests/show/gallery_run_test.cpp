// The effect gallery of carnival-render: its names, its command line, and repeatable pictures.
#include <gtest/gtest.h>

#include "render_process.h"

#include <sstream>

namespace fs = std::filesystem;

namespace {

// The names --effects prints, one per line in this order. The tests also loop over them to render
// each effect and to size the contact sheet.
const std::vector<std::string> gallery_names = {
    "blur2D",  "zblur",        "Rainbow2D", "Rubbing2D", "Mosaic2D", "Sniper2D",  "tomato2D",
    "blur_image", "noise2D",   "clouds2D",  "noisetable2D", "plasma2D", "draw_line", "draw_line_aa",
    "spline1D", "spline2D",    "spline3D",  "draw_path", "draw_path_aa",
};

// Splits text at newlines; a final newline adds no empty line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Width and height from a PNG's header.
std::pair<int, int> png_size(const fs::path& path) {
    const std::string bytes = file_bytes(path);
    // A PNG begins with an 8-byte signature, then the IHDR chunk's 4-byte length and 4-byte type,
    // so width and height are the big-endian words at offsets 16 and 20. A file under 24 bytes
    // gives 0x0, which no size check in these tests accepts.
    if (bytes.size() < 24) return {0, 0};
    auto word = [&](size_t at) {
        return int(uint8_t(bytes[at])) << 24 | int(uint8_t(bytes[at + 1])) << 16 | int(uint8_t(bytes[at + 2])) << 8 |
               int(uint8_t(bytes[at + 3]));
    };
    return {word(16), word(20)};
}

// A 320x240 colour source picture made by the gallery itself (the plasma draws from nothing, without
// the show).
fs::path make_source(const scratch_folder& scratch) {
    const fs::path source = scratch.path() / "source.png";
    // The plasma needs no --source and no show data: at 20 s and 10 fps it draws frame 200 into
    // the scratch folder.
    const run_result r = run_render("--effect plasma2D --at 20 --fps 10 -o " + source.string());
    EXPECT_EQ(r.status, 0) << r.output;
    return source;
}

}  // namespace

TEST(Gallery, ListsTheEffectNames) {
    // --effects must exit 0 and print exactly the gallery's names, in order, with nothing else.
    const run_result r = run_render("--effects");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(lines_of(r.output), gallery_names);
}

TEST(Gallery, UnknownEffectExitsWithTwoAndListsTheNames) {
    const run_result r = run_render("--effect blurr2D --at 1 -o x.png");
    EXPECT_EQ(r.status, 2);
    std::vector<std::string> lines = lines_of(r.output);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("unknown effect 'blurr2D'"), std::string::npos) << r.output;
    // After the error line the name list follows; dropping that line lets the rest compare
    // directly with gallery_names.
    lines.erase(lines.begin());
    EXPECT_EQ(lines, gallery_names);
    // x.png is relative to the working directory, which is where the refused run would have
    // written it.
    EXPECT_FALSE(fs::exists("x.png"));
}

TEST(Gallery, BadCommandLinesExitWithTwo) {
    // Command-line mistakes exit with 2, whereas failures while rendering exit with 1. The gallery
    // takes times only from 0 to 90 s and refuses options that belong to the show.
    const std::pair<const char*, const char*> cases[] = {
        {"--effect blur2D", "--effect needs --at"},
        {"--effect blur2D --at 1", "--at needs -o"},
        {"--effect blur2D --at 90.5 -o a.png", "times from 0 to 90"},
        {"--effect blur2D --from 1 --to 95 --out-dir d", "times from 0 to 90"},
        {"--effect blur2D --from 1 --out-dir d", "--from and --to go together"},
        {"--effect blur2D --from 2 --to 1", "--to is before --from"},
        {"--effects --effect blur2D", "choose one"},
        {"--effects --at 3", "--effects takes no other option"},
        {"--effect blur2D --at 1 -o a.png --ending-at 3", "--ending-at is for the show"},
        {"--effect-sheet s.png --from 1 --to 2", "--effect-sheet takes only"},
        {"--source a.png --at 1 -o b.png", "--source is for --effect"},
        {"--source a.png --to 1 --video v.mp4", "--source is for --effect"},
        {"--effect blur2D --from 1 --to 2 --video v.mp4", "are for the show, not the effect gallery"},
        {"--effect-sheet s.png --scale 2", "are for the show, not the effect gallery"},
        {"--effect", "--effect needs a value"},
    };
    for (const auto& [args, message] : cases) {
        const run_result r = run_render(args);
        EXPECT_EQ(r.status, 2) << args;
        // The message is matched as a fragment anywhere in the output.
        EXPECT_NE(r.output.find(message), std::string::npos) << args << ": " << r.output;
    }
}

// Every effect renders a 320x240 picture from a source file; those that work on a picture change it.
TEST(Gallery, EveryEffectRenders) {
    scratch_folder scratch;
    const fs::path source = make_source(scratch);
    for (const std::string& name : gallery_names) {
        const fs::path out = scratch.path() / (name + ".png");
        // Every effect gets the same source and the same time, 7.5 s, and must yield a 320x240
        // picture.
        const run_result r = run_render("--effect " + name + " --source " + source.string() + " --at 7.5 -o " + out.string());
        ASSERT_EQ(r.status, 0) << name << ": " << r.output;
        EXPECT_EQ(png_size(out), (std::pair{320, 240})) << name;
        // The output's bytes must differ from the source's, for each effect in the list.
        EXPECT_TRUE(file_bytes(out) != file_bytes(source)) << name;
    }
}

TEST(Gallery, SourcePicturesLargerThanTheFrameAreRefused) {
    scratch_folder scratch;
    const fs::path source = make_source(scratch), sheet = scratch.path() / "sheet.png";
    // The contact sheet at 0 s from the source: a picture larger than the frame.
    ASSERT_EQ(run_render("--effect-sheet " + sheet.string() + " --source " + source.string() + " --at 0").status, 0);
    // The sheet is wider than 320, so it serves as the oversized source.
    ASSERT_GT(png_size(sheet).first, 320);
    const fs::path out = scratch.path() / "out.png";
    const run_result big = run_render("--effect Mosaic2D --source " + sheet.string() + " --at 1 -o " + out.string());
    // A source that is too large, or one that is missing, counts as a rendering failure: exit 1,
    // and no output file is left.
    EXPECT_EQ(big.status, 1);
    EXPECT_NE(big.output.find("larger than the 320x240 frame"), std::string::npos) << big.output;
    EXPECT_FALSE(fs::exists(out));
    const run_result missing = run_render("--effect Mosaic2D --source " + (scratch.path() / "none.png").string() +
                                          " --at 1 -o " + out.string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("cannot open the source picture"), std::string::npos) << missing.output;
}

// One labelled half-size tile per effect, four to a row, under a title line.
TEST(Gallery, ContactSheetHasATilePerEffect) {
    scratch_folder scratch;
    const fs::path source = make_source(scratch), sheet = scratch.path() / "sheet.png";
    const run_result r = run_render("--effect-sheet " + sheet.string() + " --source " + source.string() + " --at 2 --fps 10");
    ASSERT_EQ(r.status, 0) << r.output;
    // Four tiles to a row, rounded up, so 19 names give 5 rows.
    const int rows = int(gallery_names.size() + 3) / 4;
    // Tiles are 160x120, with an 8-pixel gap and a 12-pixel label under each, below 24 pixels at
    // the top: 8 + 4 * 168 = 680 wide and 24 + 5 * 140 = 724 high.
    EXPECT_EQ(png_size(sheet), (std::pair{8 + 4 * (160 + 8), 24 + rows * (120 + 12 + 8)}));
}

// On the show's frames: two runs write the same bytes, and a frame asked with --at is the same frame
// as in a sequence, also for the effects that carry their state from frame to frame.
TEST(Gallery, SameFramesOnEveryRun) {
    scratch_folder scratch;
    // For each effect, the same 1 to 2 s sequence runs twice into separate folders, then --at 1.5
    // runs alone, all at 10 fps.
    for (const char* name : {"zblur", "plasma2D", "tomato2D"}) {
        const fs::path a = scratch.path() / (std::string(name) + "_a"), b = scratch.path() / (std::string(name) + "_b");
        const fs::path one = scratch.path() / (std::string(name) + ".png");
        const std::string sequence = data_option() + " --effect " + name + " --from 1 --to 2 --fps 10 --out-dir ";
        ASSERT_EQ(run_render(sequence + a.string()).status, 0) << name;
        ASSERT_EQ(run_render(sequence + b.string()).status, 0) << name;
        ASSERT_EQ(run_render(data_option() + " --effect " + name + " --at 1.5 --fps 10 -o " + one.string()).status, 0);
        std::vector<std::string> expected;
        // 1 to 2 s at 10 fps is frames 10 through 20, with six zero-padded digits:
        // frame_000010.png to frame_000020.png.
        for (int n = 10; n <= 20; ++n) expected.push_back("frame_0000" + std::to_string(n) + ".png");
        ASSERT_EQ(names_in(a), expected) << name;
        for (const std::string& file : expected) EXPECT_TRUE(file_bytes(a / file) == file_bytes(b / file)) << name << " " << file;
        // 1.5 s at 10 fps is frame 15, so the single picture must equal the sequence's frame 15
        // byte for byte.
        EXPECT_TRUE(file_bytes(one) == file_bytes(a / "frame_000015.png")) << name;
        // The first and last frames must differ, so an effect whose output did not change over
        // time would fail here.
        EXPECT_TRUE(file_bytes(a / "frame_000010.png") != file_bytes(a / "frame_000020.png")) << name;
    }
}

TEST(Gallery, CountingModeReportsTheEffectsTime) {
    const run_result r = run_render("--effect noise2D --from 0 --to 1 --fps 10");
    ASSERT_EQ(r.status, 0) << r.output;
    // 0 to 1 s at 10 fps counts both ends, frames 0 through 10, which is 11 in all. Without -o or
    // --out-dir nothing is written and the run reports a timing instead.
    EXPECT_NE(r.output.find("noise2D: 11 frames, "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(" ms a frame"), std::string::npos) << r.output;
}
