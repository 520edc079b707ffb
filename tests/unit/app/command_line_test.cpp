/*
 * Checks parse_command_line: which options skip the setup dialog, how data and check folders are
 * trimmed, the preview options and their limits, and the error texts for unknown, incomplete or
 * conflicting arguments.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Prepends a program name as argv[0] so the count includes it. Taking args by value keeps the
// caller's list unchanged.
command_line parse(std::vector<const char*> args) {
    args.insert(args.begin(), "carnival");
    return parse_command_line(int(args.size()), args.data());
}
}  // namespace

TEST(command_line, AnyOutputOptionSkipsTheDialogAndTheRestKeepItsDefaults) {
    // With no options the dialog shows, full screen is on and sound is on. Only --data leaves the
    // dialog in place.
    struct { std::vector<const char*> args; bool dialog, full_screen, sound_off; } cases[] = {
        {{}, true, true, false},
        {{"--windowed"}, false, false, false},
        {{"--fullscreen"}, false, true, false},
        {{"--no-sound"}, false, true, true},
        {{"--windowed", "--no-sound"}, false, false, true},
        {{"--data", "/tmp/d"}, true, true, false},
    };
    for (auto& c : cases) {
        command_line cl = parse(c.args);
        EXPECT_TRUE(cl.error.empty()) << cl.error;
        // The argument count is the only label printed, since the arguments are raw pointers.
        EXPECT_EQ(cl.show_dialog, c.dialog) << c.args.size();
        EXPECT_EQ(cl.full_screen, c.full_screen) << c.args.size();
        EXPECT_EQ(cl.sound_off, c.sound_off) << c.args.size();
    }
}

TEST(command_line, DataFolderAndHelp) {
    // A trailing slash is dropped, but a lone "/" is kept. Without --data the folder is empty.
    EXPECT_EQ(parse({"--data", "/srv/show/"}).data_dir, "/srv/show");
    EXPECT_EQ(parse({"--data=rel/dir"}).data_dir, "rel/dir");
    EXPECT_EQ(parse({"--data", "/"}).data_dir, "/");
    EXPECT_EQ(parse({}).data_dir, "");
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_FALSE(parse({"--windowed"}).help);
}

TEST(command_line, UnusableArgumentsNameTheProblem) {
    struct { std::vector<const char*> args; const char* fragment; } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-w"}, "unknown option '-w'"},
        {{"windowed"}, "unknown option 'windowed'"},
        {{"--data"}, "--data needs a folder"},
        {{"--data", ""}, "--data needs a folder"},
        {{"--windowed", "--fullscreen"}, "exclude each other"},
    };
    // Errors are matched by fragment, so only the quoted part of each message is fixed.
    for (auto& c : cases) EXPECT_NE(parse(c.args).error.find(c.fragment), std::string::npos) << c.fragment;
}

TEST(command_line, PreviewOptions) {
    command_line plain = parse({"--preview"});
    EXPECT_TRUE(plain.error.empty()) << plain.error;
    EXPECT_TRUE(plain.preview);
    EXPECT_FALSE(plain.show_dialog);
    // A negative preview_at stands for no --at given, and the scale defaults to 2.
    EXPECT_LT(plain.preview_at, 0.0);
    EXPECT_EQ(plain.preview_scale, 2);

    command_line full = parse({"--preview", "--at", "22.5", "--scale=3", "--no-sound", "--data", "d"});
    EXPECT_TRUE(full.error.empty()) << full.error;
    EXPECT_DOUBLE_EQ(full.preview_at, 22.5);
    EXPECT_EQ(full.preview_scale, 3);
    EXPECT_TRUE(full.sound_off);
    EXPECT_EQ(full.data_dir, "d");
    // --at is accepted before --preview, so option order does not matter.
    EXPECT_DOUBLE_EQ(parse({"--at=0", "--preview"}).preview_at, 0.0);

    command_line check = parse({"--check-data", "/srv/show/"});
    EXPECT_TRUE(check.error.empty()) << check.error;
    EXPECT_EQ(check.check_dir, "/srv/show");
    EXPECT_FALSE(check.show_dialog);
    EXPECT_FALSE(check.preview);
}

TEST(command_line, UnusablePreviewOptionsNameTheProblem) {
    // 0, 22.5, 2 and 3 pass above, while 90, -1, nan, a missing time, and scales 0, 7 and 1.5 fail
    // here. A malformed time such as '12s' is quoted back in the error.
    struct { std::vector<const char*> args; const char* fragment; } cases[] = {
        {{"--preview", "--at", "90"}, "--at needs a time"},
        {{"--preview", "--at", "-1"}, "--at needs a time"},
        {{"--preview", "--at", "12s"}, "'12s'"},
        {{"--preview", "--at", "nan"}, "--at needs a time"},
        {{"--preview", "--at"}, "--at needs a time"},
        {{"--preview", "--scale", "0"}, "--scale needs"},
        {{"--preview", "--scale", "7"}, "--scale needs"},
        {{"--preview", "--scale", "1.5"}, "--scale needs"},
        {{"--at", "10"}, "options of --preview"},
        {{"--scale", "2"}, "options of --preview"},
        {{"--preview", "--windowed"}, "opens a window of its own"},
        {{"--preview", "--check-data", "d"}, "exclude each other"},
        {{"--check-data"}, "--check-data needs a folder"},
        {{"--data="}, "--data needs a folder"},
    };
    for (auto& c : cases) EXPECT_NE(parse(c.args).error.find(c.fragment), std::string::npos) << c.fragment;
}
