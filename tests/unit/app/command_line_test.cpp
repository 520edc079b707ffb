#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
command_line parse(std::vector<const char*> args) {
    args.insert(args.begin(), "carnival");
    return parse_command_line(int(args.size()), args.data());
}
}  // namespace

TEST(command_line, AnyOutputOptionSkipsTheDialogAndTheRestKeepItsDefaults) {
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
        EXPECT_EQ(cl.show_dialog, c.dialog) << c.args.size();
        EXPECT_EQ(cl.full_screen, c.full_screen) << c.args.size();
        EXPECT_EQ(cl.sound_off, c.sound_off) << c.args.size();
    }
}

TEST(command_line, DataFolderAndHelp) {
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
    for (auto& c : cases) EXPECT_NE(parse(c.args).error.find(c.fragment), std::string::npos) << c.fragment;
}
