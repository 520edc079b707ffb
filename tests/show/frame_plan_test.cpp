// Which frames carnival-render draws and writes: frame n is the show at n / fps seconds.
#include <gtest/gtest.h>

#include "frame_plan.h"
#include "render_options.h"

namespace {

// One time and rate with the two frames expected around it. first_at rounds seconds * fps up and
// last_by rounds it down, so the two agree only when the time falls on a frame.
struct at_case {
    double seconds;
    int32_t fps;
    int64_t first_at;  // first frame at or after
    int64_t last_by;   // last frame at or before
};

TEST(FramePlan, FramesAroundATime) {
    // Products near a whole number must land on it: 1/60 s at 60 fps is frame 1 both ways, and
    // 3600.05 s at 60 fps is 216003. Between frames they split: 0.017 s at 60 fps is 1.02, giving
    // 2 and 1, and 0.999 s at 7 fps is 6.993, giving 7 and 6.
    const at_case cases[] = {
        {0.0, 60, 0, 0},          {90.0, 60, 5400, 5400},  {22.5, 60, 1350, 1350},
        {0.01, 60, 1, 0},         {1.0, 7, 7, 7},          {0.999, 7, 7, 6},
        {0.1, 10, 1, 1},          {0.016, 60, 1, 0},       {0.017, 60, 2, 1},
        {1.0 / 60, 60, 1, 1},     {0.05, 60, 3, 3},        {3600.05, 60, 216003, 216003},
        {100.0, 1, 100, 100},     {2.5, 1, 3, 2},
    };
    for (const at_case& c : cases) {
        // The trace names the case, since an EXPECT_EQ inside a loop would not otherwise say which
        // row failed.
        SCOPED_TRACE(testing::Message() << c.seconds << " s at " << c.fps << " fps");
        EXPECT_EQ(first_frame_at(c.seconds, c.fps), c.first_at);
        EXPECT_EQ(last_frame_by(c.seconds, c.fps), c.last_by);
    }
}

// Parses a command line that must be valid and returns its options. A parse failure is reported
// with the parser's error text, but the options are still returned, so the calling test carries
// on.
render_options parsed(std::vector<const char*> args) {
    // The parser reads its arguments as argv, with the program name in the first slot.
    args.insert(args.begin(), "carnival-render");
    render_options o;
    std::string error;
    EXPECT_TRUE(parse_render_options(static_cast<int>(args.size()), args.data(), o, error)) << error;
    return o;
}

TEST(FramePlan, WhatEachModeDrawsAndWrites) {
    struct mode_case {
        std::vector<const char*> args;
        // no_frame stands where a mode has no such frame: a line without --ending-at has no
        // ending_frame, and a run into the ending has no known last frame.
        int64_t first_written, last_written, last_drawn, ending_frame;
    };
    // At the default 60 fps --at 2 is frame 120. Without --out-dir, --from 0 --to 90 draws up to
    // frame 5400 but writes nothing: last_written -1 is below first_written 0. With --ending-at,
    // the ending frame is its time times fps, so 3.5 s at 10 fps is 35. With no --to, the run goes
    // on through the ending and has no known last frame.
    const mode_case cases[] = {
        {{"--at", "2", "-o", "a.png"}, 120, 120, 120, no_frame},
        {{"--at", "2", "-o", "a.png", "--fps", "25", "--ending-at", "1"}, 50, 50, 50, 25},
        {{"--from", "1", "--to", "2", "--out-dir", "d"}, 60, 120, 120, no_frame},
        {{"--from", "0", "--to", "90"}, 0, -1, 5400, no_frame},
        {{"--from", "3", "--ending-at", "5", "--out-dir", "d", "--fps", "10"}, 30, no_frame, no_frame, 50},
        {{"--from", "3", "--to", "4", "--ending-at", "3.5", "--out-dir", "d", "--fps", "10"}, 30, 40, 40, 35},
        // a recording starts at 0 unless told otherwise, and runs to --to or the close
        {{"--video", "a.mp4", "--to", "2"}, 0, 120, 120, no_frame},
        {{"--wav", "a.wav", "--from", "1", "--ending-at", "2", "--fps", "10"}, 10, no_frame, no_frame, 20},
    };
    for (const mode_case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        // Each case goes from command line to options to plan, so the parser's defaults, such as
        // the frame rate, shape the expected numbers too.
        const frame_plan plan = plan_frames(parsed(c.args));
        EXPECT_EQ(plan.first_written, c.first_written);
        EXPECT_EQ(plan.last_written, c.last_written);
        EXPECT_EQ(plan.last_drawn, c.last_drawn);
        EXPECT_EQ(plan.ending_frame, c.ending_frame);
    }
}

TEST(FramePlan, FileNamesSortInTimeOrder) {
    // frame_name_digits takes both the plan and its options, so the same line is parsed twice.
    // Here 0 to 90 s at 60 fps ends at frame 5400, which has four digits, yet names get six.
    EXPECT_EQ(frame_name_digits(plan_frames(parsed({"--from", "0", "--to", "90", "--out-dir", "d"})),
                                parsed({"--from", "0", "--to", "90", "--out-dir", "d"})),
              6);
    const render_options many = parsed({"--from", "0", "--to", "10000", "--fps", "1000", "--out-dir", "d"});
    EXPECT_EQ(frame_name_digits(plan_frames(many), many), 8);  // up to frame 10 000 000
    // The ending starts at frame 990000, which has six digits, yet seven are wanted, so the width
    // also allows for the ending's own frames after it.
    const render_options ending = parsed({"--from", "0", "--ending-at", "990", "--fps", "1000", "--out-dir", "d"});
    EXPECT_EQ(frame_name_digits(plan_frames(ending), ending), 7);  // about a million frames
}

// A command line the parser must refuse, and a part of the error text it must give.
struct bad_line {
    std::vector<const char*> args;
    const char* message;
};

TEST(RenderOptions, BadCommandLinesAreNamed) {
    // Negative times fail as not a number, just like text, NaN and a trailing unit. --fps must be
    // a whole number above zero, and an empty argument list is refused as nothing to render.
    const bad_line cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--at"}, "--at needs a value"},
        {{"--at", "abc", "-o", "a.png"}, "--at: not a number"},
        {{"--at", "-1", "-o", "a.png"}, "--at: not a number"},
        {{"--at", "nan", "-o", "a.png"}, "--at: not a number"},
        {{"--at", "5s", "-o", "a.png"}, "--at: not a number"},
        {{"--at", "5"}, "--at needs -o"},
        {{"-o", "a.png"}, "-o is for --at"},
        {{"--at", "1", "-o", "a.png", "--from", "0"}, "cannot be combined"},
        {{"--from", "5"}, "--from needs --to"},
        {{"--to", "5"}, "--to needs --from"},
        {{"--from", "5", "--to", "4"}, "--to is before --from"},
        {{"--out-dir", "d"}, "--out-dir needs --from"},
        {{"--fps", "0", "--at", "1", "-o", "a.png"}, "--fps"},
        {{"--fps", "2.5", "--at", "1", "-o", "a.png"}, "--fps"},
        {{"--data", "", "--at", "1", "-o", "a.png"}, "--data needs a non-empty value"},
        {{}, "nothing to render"},
        {{"--video", "a.mp4"}, "need --to, or --ending-at"},
        {{"--wav", "a.wav", "--from", "3"}, "need --to, or --ending-at"},
        {{"--video", "a.mp4", "--from", "5", "--to", "4"}, "--to is before --from"},
        {{"--video", "a.mp4", "--wav", "a.wav", "--to", "1"}, "one at a time"},
        {{"--video", "a.mp4", "--to", "1", "--out-dir", "d"}, "cannot be combined"},
        {{"--wav", "a.wav", "--at", "1", "-o", "a.png"}, "cannot be combined"},
        {{"--scale", "2", "--from", "0", "--to", "1", "--out-dir", "d"}, "--scale is for --video"},
        {{"--scale", "2", "--wav", "a.wav", "--to", "1"}, "--scale is for --video"},
        {{"--scale", "0", "--video", "a.mp4", "--to", "1"}, "--scale: not a whole number"},
        {{"--scale", "9", "--video", "a.mp4", "--to", "1"}, "--scale: not a whole number"},
        {{"--video", "", "--to", "1"}, "--video needs a non-empty value"},
        {{"--legibility", "--at", "1"}, "--legibility takes only --fps and --data"},
    };
    for (const bad_line& c : cases) {
        std::vector<const char*> args = c.args;
        // The program name goes first, as in parsed(), so that no real option takes its slot.
        args.insert(args.begin(), "carnival-render");
        render_options o;
        std::string error;
        SCOPED_TRACE(c.message);
        EXPECT_FALSE(parse_render_options(static_cast<int>(args.size()), args.data(), o, error));
        // Only a fragment of the message is checked, so the wording around it may change; the full
        // error is printed when the check fails.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(RenderOptions, ValuesAreRead) {
    const render_options o = parsed({"--from", "1.5", "--to", "3", "--fps", "30", "--out-dir", "out", "--data", "D",
                                     "--ending-at", "2"});
    // from, to and ending_at are dereferenced, and each is set only when it is given on the line.
    EXPECT_EQ(*o.from, 1.5);
    EXPECT_EQ(*o.to, 3.0);
    EXPECT_EQ(*o.ending_at, 2.0);
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.out_dir, "out");
    EXPECT_EQ(o.data_dir, "D");
    EXPECT_FALSE(o.help);
    // --help is read even when it is given alongside a mode's options.
    EXPECT_TRUE(parsed({"--at", "1", "--help"}).help);

    const render_options video = parsed({"--video", "show.mkv", "--scale", "4", "--ending-at", "90"});
    EXPECT_EQ(video.video, "show.mkv");
    EXPECT_EQ(video.scale, 4);
    // A recording with no --from leaves it unset; the plan then starts it at frame 0.
    EXPECT_FALSE(video.from);
    EXPECT_EQ(parsed({"--wav", "music.wav", "--to", "9"}).wav, "music.wav");

    // --legibility is accepted only together with --fps and --data.
    const render_options legibility = parsed({"--legibility", "--fps", "30", "--data", "D"});
    EXPECT_TRUE(legibility.legibility);
    EXPECT_EQ(legibility.fps, 30);
}

}  // namespace
