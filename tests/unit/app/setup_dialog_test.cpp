/*
 * Drives the setup dialog's logic without drawing it. It calls setup_open, setup_click,
 * setup_press and setup_command, then checks the dialog's fields and the outcomes returned.
 * Devices are built by make_device from raw display modes. The fixture clicks the middle of a
 * control's rectangle or a row of the open list, and keeps the last outcome. The tests cover the
 * initial mode list and selection, fatal setups, which modes OK accepts, windowed support,
 * changing device, and full mouse and keyboard sessions.
 */
#include "app/setup_dialog.h"
#include "app/setup_dialog_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
display_settings make_device(const char* name, std::initializer_list<raw_display_mode> raw, bool windowed) {
    display_settings s;
    std::snprintf(s.name, sizeof s.name, "%s", name);
    // The resulting s.modes is indexed like dialog.mode_texts. The tests below rely on this when
    // they look up ref.modes or d.modes by selected_mode.
    collect_display_modes(s, raw.begin(), int(raw.size()));
    s.windowed_capable = windowed ? 1 : 0;
    return s;
}

// The presenter's list: 320x240 in both 16-bit formats and 32 bits, 640x480 in 16 and 32 bits.
const display_settings ref = make_device(
    "REF",
    {{320, 240, format_x8r8g8b8, 60}, {320, 240, format_r5g6b5, 60}, {320, 240, format_x1r5g5b5, 60},
     {640, 480, format_x8r8g8b8, 60}, {640, 480, format_r5g6b5, 60}},
    true);

struct setup_fixture : ::testing::Test {
    setup_dialog dialog;
    void open(const display_settings* devices, int count) { setup_open(dialog, devices, count, nullptr); }
    std::string selected_text() const { return dialog.mode_texts[std::size_t(dialog.selected_mode)]; }
    void click(int control) {
        setup_rect r = setup_control_rect(control);
        // Aims at the centre of the control's rectangle.
        last = setup_click(dialog, r.x + r.width / 2, r.y + r.height / 2);
    }
    void click_entry(int row) {
        setup_list_view v = setup_open_list_view(dialog);
        // Aims five pixels in and three pixels into the given row, below the list's one-pixel top
        // edge.
        last = setup_click(dialog, v.rect.x + 5, v.rect.y + 1 + row * setup_list_row_height + 3);
    }
    // Stays open until a click returns another outcome.
    setup_outcome last = setup_outcome::open;
};
}  // namespace

TEST_F(setup_fixture, OpensOn320x240x32FullScreenWithSound) {
    open(&ref, 1);
    // 16-bit entries come before 32-bit ones. Both 320x240 16-bit formats read "320x240x16", so
    // texts alone cannot tell them apart.
    EXPECT_EQ(dialog.mode_texts, (std::vector<std::string>{"320x240x16", "320x240x16", "640x480x16",
                                                            "320x240x32", "640x480x32"}));
    // Index 3 is the first 32-bit 320x240 entry. This is the mode chosen when one exists.
    EXPECT_EQ(dialog.selected_mode, 3);
    EXPECT_TRUE(dialog.full_screen);
    EXPECT_FALSE(dialog.no_sound);
    EXPECT_EQ(dialog.current_device, 0);
}

TEST_F(setup_fixture, WithoutA32BitModeTheFirst16BitEntryIsTheFiveFiveFiveOne) {
    display_settings d = make_device("D", {{320, 240, format_r5g6b5, 60}, {320, 240, format_x1r5g5b5, 60}}, true);
    open(&d, 1);
    EXPECT_EQ(selected_text(), "320x240x16");
    // Both entries read the same, so only the format in d.modes shows which one was picked.
    EXPECT_EQ(d.modes[dialog.selected_mode].format, uint32_t(format_x1r5g5b5));
}

// EXPECT_EXIT runs each call in a child process that must exit with code 1 and print the given
// text.
TEST(setup_dialog_death, NoDeviceOrNo320x240ModeIsFatal) {
    setup_dialog dialog;
    EXPECT_EXIT(setup_open(dialog, &ref, 0, nullptr), ::testing::ExitedWithCode(1),
                "No DirectX 8 drivers present");
    // The only 320x240 mode here is in format_r8g8b8, and it does not count as 320x240 support.
    display_settings big = make_device("D", {{640, 480, format_x8r8g8b8, 60}, {320, 240, format_r8g8b8, 60}}, true);
    EXPECT_EXIT(setup_open(dialog, &big, 1, nullptr), ::testing::ExitedWithCode(1),
                "This intro need a 320x240 resolution support!");
}

TEST_F(setup_fixture, OkAcceptsOnly320x240AndCopiesTheChoice) {
    open(&ref, 1);
    // Indices 3 and 1 are 320x240 and are accepted. Indices 2 and 4 are 640x480 and are refused.
    struct { int mode; bool full_screen; setup_outcome outcome; } cases[] = {
        {3, true, setup_outcome::accepted}, {1, false, setup_outcome::accepted},
        {2, true, setup_outcome::refused},  {4, false, setup_outcome::refused}};
    for (auto c : cases) {
        dialog.selected_mode = c.mode;
        dialog.full_screen = c.full_screen;
        ASSERT_EQ(setup_command(dialog, control_ok), c.outcome) << c.mode;
        // The chosen mode and device name are copied into result even when OK is refused.
        EXPECT_EQ(dialog.result.chosen_mode.format, ref.modes[c.mode].format);
        EXPECT_STREQ(dialog.result.name, "REF");
        if (c.outcome == setup_outcome::accepted) {
            // full_screen is checked only for accepted cases, since only they show what a refused
            // press leaves behind.
            EXPECT_EQ(dialog.result.full_screen, c.full_screen ? 1 : 0);
        }
    }
    EXPECT_EQ(setup_command(dialog, control_cancel), setup_outcome::cancelled);
}

TEST_F(setup_fixture, WindowedIsRefusedByADeviceThatCannotRenderToAWindow) {
    for (bool capable : {true, false}) {
        // Each pass works on a fresh copy of ref, with only windowed_capable changed.
        display_settings d = ref;
        d.windowed_capable = capable;
        open(&d, 1);
        click(control_windowed);
        // A capable device switches to windowed. An incapable one leaves full screen set, and the
        // dialog stays open either way.
        EXPECT_EQ(dialog.full_screen, !capable) << capable;
        EXPECT_EQ(last, setup_outcome::open);
    }
}

TEST_F(setup_fixture, ChangingTheDeviceRefillsTheModesAndResetsTheOutputButKeepsNoSound) {
    display_settings devices[2] = {ref, make_device("SECOND", {{320, 240, format_r5g6b5, 60}}, true)};
    open(devices, 2);
    dialog.full_screen = false;
    dialog.no_sound = true;
    // Non-default values make it visible which settings a device change resets.
    dialog.selected_mode = 0;
    // Closing the list on the same device changes nothing.
    click(control_device_list);
    click_entry(0);
    EXPECT_EQ(dialog.mode_texts.size(), 5u);
    EXPECT_EQ(dialog.selected_mode, 0);
    EXPECT_FALSE(dialog.full_screen);
    // Choosing the second device.
    click(control_device_list);
    // The second device has a single mode. The selection falls back to index 0 and full screen
    // comes back on, while no_sound keeps its value.
    click_entry(1);
    EXPECT_EQ(dialog.current_device, 1);
    EXPECT_EQ(dialog.mode_texts, (std::vector<std::string>{"320x240x16"}));
    EXPECT_EQ(dialog.selected_mode, 0);
    EXPECT_TRUE(dialog.full_screen);
    EXPECT_TRUE(dialog.no_sound);
}

TEST_F(setup_fixture, MouseOpensTheModeListPicksAnEntryAndPressesOk) {
    open(&ref, 1);
    click(control_mode_list);
    EXPECT_EQ(dialog.open_list, control_mode_list);
    // Row 4 of the open list is 640x480x32. OK then refuses it because it is not 320x240.
    click_entry(4);
    EXPECT_EQ(dialog.open_list, control_none);
    EXPECT_EQ(selected_text(), "640x480x32");
    click(control_ok);
    EXPECT_EQ(last, setup_outcome::refused);
    click(control_mode_list);
    setup_click(dialog, 1, 1);  // outside the list: closes it unchanged
    EXPECT_EQ(dialog.open_list, control_none);
    EXPECT_EQ(dialog.selected_mode, 4);
    click(control_no_sound);
    EXPECT_TRUE(dialog.no_sound);
    click(control_cancel);
    EXPECT_EQ(last, setup_outcome::cancelled);
}

// The sixth tab lands back on the device list, so focus starts there and the cycle has six stops.
// The radio pair is a single stop, reached at control_full_screen.
TEST_F(setup_fixture, KeyboardWalksTheControlsInTabOrder) {
    open(&ref, 1);
    std::vector<int> visited;
    for (int i = 0; i < 6; ++i) {
        setup_press(dialog, setup_key::tab);
        visited.push_back(dialog.focus);
    }
    EXPECT_EQ(visited, (std::vector<int>{control_mode_list, control_full_screen, control_no_sound, control_ok,
                                         control_cancel, control_device_list}));
    setup_press(dialog, setup_key::back_tab);
    EXPECT_EQ(dialog.focus, control_cancel);
    EXPECT_EQ(setup_press(dialog, setup_key::enter), setup_outcome::cancelled);
}

TEST_F(setup_fixture, KeyboardChoosesModeWindowedAndNoSound) {
    open(&ref, 1);
    setup_press(dialog, setup_key::tab);  // mode list
    // With the list closed, up moves the selection directly, from 3 to 2.
    setup_press(dialog, setup_key::up);
    EXPECT_EQ(dialog.selected_mode, 2);
    setup_press(dialog, setup_key::space);  // opens the list
    EXPECT_EQ(dialog.open_list, control_mode_list);
    setup_press(dialog, setup_key::up);
    setup_press(dialog, setup_key::escape);  // closes it unchanged
    EXPECT_EQ(dialog.selected_mode, 2);
    setup_press(dialog, setup_key::space);
    setup_press(dialog, setup_key::down);
    setup_press(dialog, setup_key::enter);  // takes the highlighted entry, does not press OK
    EXPECT_EQ(dialog.selected_mode, 3);
    setup_press(dialog, setup_key::tab);  // radio pair
    setup_press(dialog, setup_key::right);
    EXPECT_FALSE(dialog.full_screen);
    setup_press(dialog, setup_key::tab);
    setup_press(dialog, setup_key::space);
    EXPECT_TRUE(dialog.no_sound);
    // Enter pressed on the check box presses OK. Only while a list is open does it take the
    // highlighted entry instead.
    EXPECT_EQ(setup_press(dialog, setup_key::enter), setup_outcome::accepted);
    EXPECT_EQ(dialog.result.full_screen, 0);
    EXPECT_EQ(dialog.result.chosen_mode.bits, 32);
    EXPECT_EQ(setup_press(dialog, setup_key::escape), setup_outcome::cancelled);
}
