/*
 * Death tests for the fatal-error path: each call runs in a child process, and the parent checks
 * for exit code 1 and matches the child's stderr against a regex. fatal_error prints the message
 * after a "QX-Debug: " prefix, passes owner, text and caption to the message-box hook when one is
 * set, and writes no log. Debug_Error also replaces debug_error.txt in the working folder with the
 * last message, and still exits when that file cannot be written. check_dx_error returns on code
 * 0; for any other code it logs the call text together with the name dx_error_name gives.
 */
#include "base/fatal_error.h"

#include "unit/app/logged_fatal.h"
#include "unit/display/picture_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {
// In a death-test child: shows that the hook received the box's owner, text and caption.
void echo_hook(window_handle owner, const char* text, const char* caption) {
    // The parent can only see what reaches stderr, so the hook prints its three arguments there;
    // %p output differs between platforms, which is why the expected pattern uses .* for the
    // owner.
    std::fprintf(stderr, "box owner=%p caption=%s text=%s\n", owner, caption, text);
}
}  // namespace

TEST(fatal_errorDeathTest, ShowsTheBoxPrintsAndExitsWithOne) {
    // The hook is set inside the child, so neither the parent nor later tests keep it; the pattern
    // needs the prefixed line before the hook's line, so the message is printed before the hook
    // runs.
    EXPECT_EXIT(
        {
            set_message_box_hook(echo_hook);
            fatal_error(nullptr, "quadro2D: init() error: imagebuffer not assigned");
        },
        ::testing::ExitedWithCode(1),
        "QX-Debug: quadro2D: init\\(\\) error: imagebuffer not assigned\n"
        "box owner=.* caption=QX-Debug text=quadro2D: init\\(\\) error: imagebuffer not assigned");
    // Without a hook (headless) the message still reaches stderr.
    EXPECT_EXIT(fatal_error(nullptr, "FMOD error: file del modulo non presente"), ::testing::ExitedWithCode(1),
                "QX-Debug: FMOD error: file del modulo non presente");
}

TEST(fatal_errorDeathTest, FatalErrorWritesNoLog) {
    const std::string folder = test_folder();
    // current_path changes only in the child, so the parent looks for the log by the folder's full
    // path afterwards.
    EXPECT_EXIT(
        {
            std::filesystem::current_path(folder);
            fatal_error(nullptr, "plain");
        },
        ::testing::ExitedWithCode(1), "plain");
    EXPECT_FALSE(std::filesystem::exists(folder + "/debug_error.txt"));
}

TEST(fatal_errorDeathTest, DebugErrorLeavesOnlyTheLastMessageInTheLog) {
    const std::string folder = test_folder();
    // A 300-byte log that is longer than the new message shows that the file is replaced as a
    // whole, not overwritten from its start with old bytes left behind.
    write_file(folder + "/debug_error.txt", std::vector<uint8_t>(300, 'x'));  // an older, longer log
    expect_logged_fatal(folder, [] { Debug_Error(nullptr, "PNG Texture reader: alpha not supported"); },
                        "PNG Texture reader: alpha not supported");
}

TEST(fatal_errorDeathTest, DebugErrorStillEndsWhenTheLogCannotBeWritten) {
    const std::string folder = test_folder();
    // A directory at the log's path makes opening the file fail; the exit code and stderr text
    // must stay the same.
    std::filesystem::create_directory(folder + "/debug_error.txt");  // a folder where the file would go
    EXPECT_EXIT(
        {
            std::filesystem::current_path(folder);
            Debug_Error(nullptr, "no log");
        },
        ::testing::ExitedWithCode(1), "QX-Debug: no log");
}

TEST(check_dx_error, ZeroReturnsSilently) {
    const std::string folder = test_folder();
    const auto here = std::filesystem::current_path();
    // This test is not a death test, so the working folder changes in this process and is restored
    // before the check, leaving later tests where they started.
    std::filesystem::current_path(folder);
    check_dx_error(nullptr, 0, "g_pD3D->CreateDevice");
    std::filesystem::current_path(here);
    EXPECT_FALSE(std::filesystem::exists(folder + "/debug_error.txt"));
}

TEST(check_dx_errorDeathTest, EveryOtherCodeIsLoggedWithItsName) {
    const std::string folder = test_folder();
    // Codes 1 and 0x88760820 have no entry of their own and fall back to the placeholder text.
    struct { uint32_t code; const char* name; } cases[] = {
        {0x8876086C, "D3DERR_INVALIDCALL"},
        {1, "? UNKNOWN DX ERROR"},
        {0x88760820, "? UNKNOWN DX ERROR"},
        {0x8876017C, "D3DERR_OUTOFVIDEOMEMORY"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        expect_logged_fatal(folder, [&] { check_dx_error(nullptr, c.code, "g_pD3D->CreateDevice"); },
                            std::string("QX-DX Error: g_pD3D->CreateDevice - ") + c.name);
    }
}

TEST(check_dx_error, NamesComeFromTheDirect3DTable) {
    // Codes just below and just above named ones, and one unrelated code, all get the placeholder,
    // so names come from exact matches and not from a range.
    struct { uint32_t code; const char* name; } cases[] = {
        {0x88760818, "D3DERR_WRONGTEXTUREFORMAT"}, {0x8876081F, "D3DERR_UNSUPPORTEDFACTORVALUE"},
        {0x88760821, "D3DERR_CONFLICTINGRENDERSTATE"}, {0x88760826, "D3DERR_CONFLICTINGTEXTUREPALETTE"},
        {0x88760827, "D3DERR_DRIVERINTERNALERROR"}, {0x88760866, "D3DERR_NOTFOUND"},
        {0x88760868, "D3DERR_DEVICELOST"}, {0x8876086D, "D3DERR_DRIVERINVALIDCALL"},
        {0x88760817, "? UNKNOWN DX ERROR"}, {0x8876086E, "? UNKNOWN DX ERROR"}, {0x80004005, "? UNKNOWN DX ERROR"},
    };
    for (auto c : cases) EXPECT_STREQ(dx_error_name(c.code), c.name) << std::hex << c.code;
}
